#include "platform/os/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/base/log.h"

namespace platform {

Data_folder_lock::Data_folder_lock(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / "ragshot.lock";
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // flock needs no write access: a read-only handle locks the very file another game locks
    // through its own handle, whoever owns it and whatever it is.
    const bool writable = fd_ >= 0;
    const int write_errno = errno;
    if (!writable) fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        problem_ = "the lock file " + file.string() + " cannot be opened (" +
                   std::strerror(write_errno) +
                   "), so another game on this data folder would not be noticed; remove it or "
                   "give it back to this user (it may be left from a run with sudo)";
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        held_ = true;
        // The holder's id, for the message of a second game; failing to write it (a full disk)
        // changes nothing about the lock.
        const std::string id = std::to_string(::getpid()) + "\n";
        if (writable && ::ftruncate(fd_, 0) == 0) {
            [[maybe_unused]] const ssize_t written = ::pwrite(fd_, id.data(), id.size(), 0);
        }
        return;
    }
    char text[32] = {};
    if (::pread(fd_, text, sizeof text - 1, 0) > 0) holder_ = std::strtol(text, nullptr, 10);
    ::close(fd_);
    fd_ = -1;
}

Data_folder_lock::~Data_folder_lock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace platform

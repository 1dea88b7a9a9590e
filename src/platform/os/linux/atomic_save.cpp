/*
 * Replaces a file's contents by filling a sibling temporary file, syncing it and renaming it over
 * the target. The first failing step is kept in `fault`, which skips the later steps, removes the
 * temporary file and becomes the error message.
 */
#include "platform/os/atomic_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace platform {

bool save_text_file(const std::filesystem::path& file, const std::string& text,
                    std::string& error) {
    const std::string where = file.string();
    struct stat old {};
    const bool existed = ::stat(file.c_str(), &old) == 0;
    // A file without write permission is the author's "leave it", even for a user (root) whom
    // the system would let write it; and a rename would replace it regardless.
    if (existed && ((old.st_mode & 0222) == 0 || ::access(file.c_str(), W_OK) != 0)) {
        error = where + ": the file is read-only; nothing was saved";
        return false;
    }
    // Kept in the target's folder because rename cannot cross file systems.
    const std::filesystem::path temp = file.string() + ".saving";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                          existed ? (old.st_mode & 07777) : 0644);
    if (fd < 0) {
        error = where + ": cannot be written (" +
                std::error_code(errno, std::generic_category()).message() + "); nothing was saved";
        return false;
    }
    // The mode given to open is cut by the umask (0664 under 022 becomes 0644) and ignored when a
    // leftover temporary file exists, so it is set again here.
    if (existed) (void)::fchmod(fd, old.st_mode & 07777);
    size_t done = 0;
    int fault = 0;
    // A write may take only part of the text, so `done` advances by what was accepted; an
    // interrupted call is retried.
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            fault = errno;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // Synced before the rename, so the new name never takes over while the data is still
    // unwritten.
    if (!fault && ::fsync(fd) != 0) fault = errno;
    if (::close(fd) != 0 && !fault) fault = errno;
    if (!fault && ::rename(temp.c_str(), file.c_str()) != 0) fault = errno;
    if (fault) {
        ::unlink(temp.c_str());
        error = where + ": could not be saved (" +
                std::error_code(fault, std::generic_category()).message() +
                "); the file on disk is unchanged";
        return false;
    }
    return true;
}

}  // namespace platform

/*
 * Watches the folders of the requested files through one non-blocking inotify handle and filters
 * the events down to those files. watch() fills the folder and file tables, changed() drains the
 * queue and looks each event up in both, and clear() empties them. Without Linux the same calls
 * exist but report nothing.
 */
#include "platform/os/file_watcher.h"

#include <cerrno>
#include <cstring>

#if defined(__linux__)
#include <sys/inotify.h>
#include <unistd.h>
#endif

namespace platform {

namespace {
// Both watched paths and event paths are compared as text, so "a/../b.txt" and "b.txt" must come
// out the same; if the absolute path cannot be found, the given one is only tidied.
std::filesystem::path normal(const std::filesystem::path& p) {
    std::error_code ec;
    std::filesystem::path abs = std::filesystem::absolute(p, ec);
    return (ec ? p : abs).lexically_normal();
}
}  // namespace

#if defined(__linux__)

File_watcher::File_watcher() {
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0)
        error_ = std::string("file-change notification is not available: ") + std::strerror(errno);
}

File_watcher::~File_watcher() {
    if (fd_ >= 0) close(fd_);
}

bool File_watcher::watch(const std::filesystem::path& file) {
    if (fd_ < 0) return false;
    const std::filesystem::path path = normal(file);
    const std::filesystem::path folder = path.parent_path();
    bool watched = false;
    // Files in one folder share a single watch, so a second file there only joins files_.
    for (auto& [wd, f] : folders_) watched = watched || f == folder;
    if (!watched) {
        const int wd = inotify_add_watch(
            fd_, folder.c_str(),
            IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_ONLYDIR);
        if (wd < 0) {
            error_ = "cannot watch " + folder.string() + ": " + std::strerror(errno);
            return false;
        }
        folders_[wd] = folder;
    }
    files_.insert(path);
    return true;
}

// Events still queued for a removed watch are dropped later, as changed() no longer finds their
// descriptor.
void File_watcher::clear() {
    for (auto& [wd, folder] : folders_) inotify_rm_watch(fd_, wd);
    folders_.clear();
    files_.clear();
}

std::vector<std::filesystem::path> File_watcher::changed() {
    std::set<std::filesystem::path> hits;
    if (fd_ >= 0) {
        alignas(inotify_event) char buffer[16384];
        for (;;) {
            const ssize_t n = read(fd_, buffer, sizeof buffer);
            if (n <= 0) break;  // EAGAIN: nothing more for now
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                // Records vary in length: `len` counts the name with its padding, so a 16-byte
                // header with `len` 16 puts the next record 32 bytes on.
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
                if (e->mask & IN_Q_OVERFLOW) {
                    // Events were dropped: any file may have changed.
                    hits.insert(files_.begin(), files_.end());
                    continue;
                }
                auto folder = folders_.find(e->wd);
                // An event with no name concerns the folder itself, not a file in it.
                if (folder == folders_.end() || e->len == 0) continue;
                std::filesystem::path path = folder->second / e->name;
                // The set merges repeats, so a file created and then written is reported once.
                if (files_.count(path)) hits.insert(std::move(path));
            }
        }
    }
    return {hits.begin(), hits.end()};
}

#else

File_watcher::File_watcher() {
    error_ = "file-change notification is not available on this system";
}
File_watcher::~File_watcher() = default;
bool File_watcher::watch(const std::filesystem::path&) {
    return false;
}
void File_watcher::clear() {
    files_.clear();
}
std::vector<std::filesystem::path> File_watcher::changed() {
    return {};
}

#endif

}  // namespace platform

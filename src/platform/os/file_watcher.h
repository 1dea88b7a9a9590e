#pragma once
// Which of a set of files changed on disk, without polling them: the system's file-change
// notification (inotify on Linux) watches their folders, so that a save through a new file and
// a rename (as many editors do) is seen as well as a write in place. changed() never blocks and
// costs nothing while nothing happened.
// Linux: os/linux/file_watcher.cpp (inotify; elsewhere it builds as unavailable). A watcher for
// a desktop macOS or Windows editor goes beside it; a phone runs no editor and needs none.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace platform {

class File_watcher {
  public:
    File_watcher();
    ~File_watcher();
    File_watcher(const File_watcher&) = delete;
    File_watcher& operator=(const File_watcher&) = delete;

    // False when the system offers no notification (error() says why); watch() then fails.
    bool available() const { return fd_ >= 0; }
    const std::string& error() const { return error_; }

    // Adds `file` (which need not exist yet; its folder must); false with error() set when its
    // folder cannot be watched.
    bool watch(const std::filesystem::path& file);
    // Stops watching every file.
    void clear();
    const std::set<std::filesystem::path>& watched() const { return files_; }

    // The watched files written, made, moved in or removed since the last call, each once, in
    // path order.
    std::vector<std::filesystem::path> changed();

  private:
    int fd_ = -1;
    std::string error_;
    std::map<int, std::filesystem::path> folders_;  // watch descriptor -> folder
    std::set<std::filesystem::path> files_;
};

}  // namespace platform

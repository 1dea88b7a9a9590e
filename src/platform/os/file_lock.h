#pragma once
// An advisory lock on a data folder, so that two games never play on one store: the second one
// would overwrite the first one's progress with its own at every save. The lock is the
// operating system's (flock on "ragshot.lock" in the folder): it goes with the process, so a
// crash or a kill leaves the folder free.
// Linux: os/linux/file_lock.cpp. Android and iOS have the same flock (an app's storage is its
// own, so there it only guards against a second process of the app): os/android/, os/ios/.

#include <filesystem>
#include <string>

namespace platform {

class Data_folder_lock {
  public:
    // Takes the lock of `folder` without waiting. When another process holds it, held() is
    // false and holder() names that process's id (0 when unknown). A lock file that cannot be
    // opened for writing (it belongs to another user, it is a folder) is locked through a
    // read-only handle, which locks the same file. When it cannot be opened at all, held() is
    // false and problem() says what to fix.
    explicit Data_folder_lock(const std::filesystem::path& folder);
    ~Data_folder_lock();
    Data_folder_lock(const Data_folder_lock&) = delete;
    Data_folder_lock& operator=(const Data_folder_lock&) = delete;

    // True when this process holds the folder.
    bool held() const { return held_; }
    long holder() const { return holder_; }
    // Why the lock could not be taken when no other game holds it; empty otherwise.
    const std::string& problem() const { return problem_; }

  private:
    int fd_ = -1;
    bool held_ = false;
    long holder_ = 0;
    std::string problem_;
};

}  // namespace platform

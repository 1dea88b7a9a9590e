#pragma once
// Which files of a scene changed on disk: the scene file and every template it uses are watched
// through the file-change notification, and a change counts only when a file's content differs
// from what it was (a save of the same bytes, or a touch, is no change).

#include <string>
#include <vector>

#include "platform/assets/asset_paths.h"
#include "platform/assets/file_watcher.h"
#include "platform/input/input_recording.h"

namespace platform {

class Live_reload {
  public:
    explicit Live_reload(Asset_paths assets) : assets_(std::move(assets)) {}

    bool available() const { return watcher_.available(); }
    const std::string& error() const { return watcher_.error(); }

    // Watches `scene`'s files from now on (their content now is the reference).
    void watch_scene(const std::string& scene);
    const std::string& scene() const { return scene_; }
    // The files ("scenes/Level_1.json", "templates/coin.json") whose content changed since the
    // last call or watch_scene; the reference moves to their new content, and a scene that came
    // to use other templates has them watched.
    std::vector<std::string> changed();

  private:
    void rewatch();

    Asset_paths assets_;
    File_watcher watcher_;
    std::string scene_;
    std::vector<Asset_fingerprint> files_;
};

}  // namespace platform

#pragma once
// Which files of a scene changed on disk: the scene file and every template it uses (through
// other templates too) are watched through the file-change notification, and a change counts
// only when a file's content differs from what it was (a save of the same bytes, or a touch, is
// no change).

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/asset_paths.h"
#include "platform/os/file_watcher.h"

namespace platform {

class Live_reload {
  public:
    explicit Live_reload(Asset_paths assets) : assets_(std::move(assets)) {}

    bool available() const { return watcher_.available(); }
    const std::string& error() const { return watcher_.error(); }

    // Watches `scene`'s files from now on (their content now is the reference). The templates
    // are those that `text` uses when given (an editor's unsaved text), else the file's.
    void watch_scene(const std::string& scene, const std::optional<std::string>& text = {});
    const std::string& scene() const { return scene_; }
    // The files ("scenes/Level_1.json", "templates/coin.json") whose content changed since the
    // last call or watch_scene; the reference moves to their new content. `text` as above: a
    // template that the text came to use is watched from now on.
    std::vector<std::string> changed(const std::optional<std::string>& text = {});
    // After an edit of the scene's text: templates it came to use are watched from now on,
    // with their content now as the reference.
    void follow(const std::string& text);
    // Every watched file, relative to the assets folder.
    std::vector<std::string> files() const;

  private:
    std::map<std::string, std::string> read_files(const std::optional<std::string>& text) const;
    void rewatch();

    Asset_paths assets_;
    File_watcher watcher_;
    std::string scene_;
    std::map<std::string, std::string> contents_;  // relative file -> its bytes ("" when missing)
};

}  // namespace platform

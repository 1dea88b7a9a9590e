#pragma once
// Where the game's data files are: the build list, scenes, templates, shaders, sounds, ...

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/assets/asset_reader.h"

namespace platform {

class Asset_paths {
  public:
    Asset_paths() : Asset_paths(default_root()) {}
    // A folder, or a pack file that stays open (see open_assets) while these paths live.
    explicit Asset_paths(std::filesystem::path root);
    // As the constructor, with nothing and `error` when the root is neither a folder nor a
    // readable pack.
    static std::optional<Asset_paths> open(std::filesystem::path root, std::string& error);

    const std::filesystem::path& root() const { return root_; }
    // The reader of the root; null when it could not be opened.
    const Asset_reader* reader() const { return reader_.get(); }
    std::filesystem::path build_file() const { return root_ / "build.json"; }
    std::filesystem::path scenes_folder() const { return root_ / "scenes"; }
    std::filesystem::path templates_folder() const { return root_ / "templates"; }
    // scenes/<name>.json; the name must pass is_valid_asset_name.
    std::filesystem::path scene_file(std::string_view name) const;
    // templates/<name>.json; the name must pass is_valid_asset_name.
    std::filesystem::path template_file(std::string_view name) const;

    // The folder used when none is given: $RAGSHOT_ASSETS when set, else assets/ beside the
    // executable, or ../share/games/ragshot/assets (a game installed in /usr/games) or
    // ../share/ragshot/assets from it (in a bin/ folder), else the source tree's
    // (a run from the build folder), or a game.pak beside the executable. May not exist;
    // callers report that.
    static std::filesystem::path default_root();

  private:
    std::filesystem::path root_;
    std::shared_ptr<const Asset_reader> reader_;
};

// True for names that can be used as asset file names: one or more letters, digits, '_' or
// '-'. Names from data never reach the file system otherwise, so they cannot leave the folder.
bool is_valid_asset_name(std::string_view name);

}  // namespace platform

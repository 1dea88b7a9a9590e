/*
 * Settles which folder or pack the game data comes from and builds paths into it. The constructor
 * opens the root and keeps the reader, which for a pack also keeps it answering reads by path;
 * open turns a failure into an empty result with a reason. default_root tries its places in a
 * fixed order.
 */
#include "platform/assets/asset_paths.h"

#include <cstdlib>
#include <system_error>

namespace platform {

Asset_paths::Asset_paths(std::filesystem::path root) : root_(std::move(root)) {
    std::string ignored;
    reader_ = open_assets(root_, ignored);
}

std::optional<Asset_paths> Asset_paths::open(std::filesystem::path root, std::string& error) {
    Asset_paths paths(std::move(root));
    if (!paths.reader_) {
        // The constructor drops the reason, so the root is opened again just to get the message.
        open_assets(paths.root_, error);
        return std::nullopt;
    }
    return paths;
}

std::filesystem::path Asset_paths::scene_file(std::string_view name) const {
    return scenes_folder() / (std::string(name) + ".json");
}

std::filesystem::path Asset_paths::template_file(std::string_view name) const {
    return templates_folder() / (std::string(name) + ".json");
}

namespace {
std::filesystem::path executable_folder() {
    std::error_code ec;
    // On Linux this link names the running executable; when it cannot be read, the empty path
    // makes default_root skip the places near the executable.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}
}  // namespace

std::filesystem::path Asset_paths::default_root() {
    if (const char* env = std::getenv("RAGSHOT_ASSETS"); env && *env) return env;
    std::error_code ec;
    if (auto folder = executable_folder(); !folder.empty()) {
        const std::filesystem::path share = folder / ".." / "share";
        for (auto candidate :
             {folder / "assets", share / "games" / "ragshot" / "assets", share / "ragshot" / "assets"})
            if (std::filesystem::is_regular_file(candidate / "build.json", ec))
                return candidate.lexically_normal();
        // A packaged game carries its assets as one pack beside the executable.
        if (auto pack = folder / "game.pak"; std::filesystem::is_regular_file(pack, ec))
            return pack;
    }
    return RAGSHOT_SOURCE_ASSETS;
}

bool is_valid_asset_name(std::string_view name) {
    if (name.empty() || name.size() > 128) return false;
    for (char c : name) {
        // With '.' and '/' left out, a name can be neither ".." nor a path into another folder.
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

}  // namespace platform

#include "platform/assets/media_paths.h"

#include <cstdlib>
#include <string>

namespace platform {

std::filesystem::path media_assets_root() {
    if (const char* env = std::getenv("RAGSHOT_ASSETS"); env && *env) return env;
    return RAGSHOT_SOURCE_ASSETS;
}

bool is_media_file_name(std::string_view name) {
    if (name.empty() || name.front() == '.') return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

std::optional<std::filesystem::path> audio_asset_path(std::string_view name) {
    if (!is_media_file_name(name)) return std::nullopt;
    std::string file(name);
    if (!file.ends_with(".wav")) file += ".wav";
    return media_assets_root() / "audio" / file;
}

std::optional<std::filesystem::path> video_asset_path(std::string_view file_name) {
    if (!is_media_file_name(file_name)) return std::nullopt;
    return media_assets_root() / "video" / std::string(file_name);
}

}  // namespace platform

/*
 * Builds the paths of sound and video files from names and refuses a bad name before it is joined
 * to the root. Sounds are also looked up, to choose between two formats; a video's existence is
 * not checked.
 */
#include "platform/assets/media_paths.h"

#include <string>

#include "platform/assets/asset_paths.h"
#include "platform/assets/asset_reader.h"

namespace platform {

std::optional<std::filesystem::path> audio_asset_path(const std::filesystem::path& root,
                                                      std::string_view name) {
    std::string extension = ".wav";
    if (name.ends_with(".ogg")) extension = ".ogg";
    if (name.ends_with(".wav") || name.ends_with(".ogg")) name.remove_suffix(4);
    if (!is_valid_asset_name(name)) return std::nullopt;
    auto path = root / "audio" / (std::string(name) + extension);
    // When neither file exists, the .wav path is returned and the caller's load reports the
    // failure.
    if (extension == ".wav" && !asset_exists(path)) {
        auto ogg = root / "audio" / (std::string(name) + ".ogg");
        if (asset_exists(ogg)) return ogg;
    }
    return path;
}

std::optional<std::filesystem::path> video_asset_path(const std::filesystem::path& root,
                                                      std::string_view file_name) {
    // Split at the last dot, so "intro.mp4" is checked as the name "intro" and the extension
    // "mp4".
    const std::size_t dot = file_name.rfind('.');
    if (dot == std::string_view::npos || !is_valid_asset_name(file_name.substr(0, dot)))
        return std::nullopt;
    std::string_view extension = file_name.substr(dot + 1);
    if (extension.empty() || extension.size() > 8) return std::nullopt;
    for (char c : extension)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return std::nullopt;
    return root / "video" / std::string(file_name);
}

}  // namespace platform

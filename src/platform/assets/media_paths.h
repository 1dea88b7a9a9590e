#pragma once
// Where sound and video files are found at run time: audio/ and video/ under the assets folder.

#include <filesystem>
#include <optional>
#include <string_view>

namespace platform {

class Engine;

// The assets folder of the engine's scene manager once it is configured, else
// Asset_paths::default_root(). `engine` may be null.
std::filesystem::path media_root(const Engine* engine);

// <root>/audio/<name>.wav (the ".wav" may be given); empty when the name fails
// is_valid_asset_name, so that a name from data cannot leave the folder.
std::optional<std::filesystem::path> audio_asset_path(const std::filesystem::path& root,
                                                      std::string_view name);
// <root>/video/<file_name>: a valid asset name, a '.' and an extension of letters and digits
// ("intro.mp4"); empty otherwise.
std::optional<std::filesystem::path> video_asset_path(const std::filesystem::path& root,
                                                      std::string_view file_name);

}  // namespace platform

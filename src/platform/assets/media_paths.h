#pragma once
// Where sound and video files are found at run time: audio/ and video/ under the assets folder.

#include <filesystem>
#include <optional>
#include <string_view>

namespace platform {

// The root is an engine's media_root (platform/scene/engine_assets.h) or any assets folder.

// <root>/audio/<name>.wav, or <name>.ogg when only that one exists (either extension may be
// given); empty when the name fails
// is_valid_asset_name, so that a name from data cannot leave the folder.
std::optional<std::filesystem::path> audio_asset_path(const std::filesystem::path& root,
                                                      std::string_view name);
// <root>/video/<file_name>: a valid asset name, a '.' and an extension of letters and digits
// ("intro.mp4"); empty otherwise.
std::optional<std::filesystem::path> video_asset_path(const std::filesystem::path& root,
                                                      std::string_view file_name);

}  // namespace platform

#pragma once
// Where sound and video files are found at run time: assets/audio/ and assets/video/ under the
// game's assets folder.

#include <filesystem>
#include <optional>
#include <string_view>

namespace platform {

// The assets folder: $RAGSHOT_ASSETS when set, else the source tree's assets/ (a run from the
// build folder). May not exist; loaders report that when a file is missing.
std::filesystem::path media_assets_root();

// True for names that may become a file name under an assets folder: letters, digits, '_', '-'
// and '.', not starting with '.', so that a name from data cannot leave the folder.
bool is_media_file_name(std::string_view name);

// assets/audio/<name>.wav (the ".wav" may be given); empty when the name is not a valid file name.
std::optional<std::filesystem::path> audio_asset_path(std::string_view name);
// assets/video/<file_name>, the extension included; empty when the name is not valid.
std::optional<std::filesystem::path> video_asset_path(std::string_view file_name);

}  // namespace platform

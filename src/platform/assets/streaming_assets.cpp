/*
 * Names the streaming-assets folder, checks file names and passes file access on to the asset
 * reader, with the text-file bound applied to reads.
 */
#include "platform/assets/streaming_assets.h"

#include "platform/assets/asset_reader.h"
#include "platform/assets/media_paths.h"

namespace platform {

std::filesystem::path streaming_assets_path(const Engine* engine) {
    return media_root(engine) / "StreamingAssets";
}

bool is_plain_file_name(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The length is given because a plain literal would end at its NUL.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool file_exists(const std::filesystem::path& path) {
    return asset_exists(path);
}

std::optional<std::string> read_text_file(const std::filesystem::path& path, std::string* error) {
    return read_asset(path, error, k_max_text_file_bytes);
}

}  // namespace platform

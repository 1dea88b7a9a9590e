/*
 * Builds shared clips from an asset name or from a path, without opening the video itself.
 */
#include "platform/scene/engine_assets.h"
#include "platform/video/video_clip.h"

#include "platform/base/log.h"
#include "platform/assets/media_paths.h"
#include "platform/scene/engine.h"

namespace platform {

std::shared_ptr<const Video_clip> Video_clip::from_asset(std::string_view file_name) {
    auto path = video_asset_path(media_root(Engine::current_or_null()), file_name);
    if (!path) {
        log_error("video clip '" + std::string(file_name) + "': not a valid asset name");
        return nullptr;
    }
    return std::make_shared<const Video_clip>(std::string(file_name), *path);
}

std::shared_ptr<const Video_clip> Video_clip::from_file(const std::filesystem::path& path) {
    // Only the last path component becomes the name: "/media/a/intro.mp4" is named "intro.mp4",
    // while the clip keeps the full path.
    return std::make_shared<const Video_clip>(path.filename().string(), path);
}

}  // namespace platform

#pragma once
// A video file to play. Only names the file: whether it can be played is found out when a
// player prepares it. Immutable and shared.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class Video_clip {
  public:
    Video_clip(std::string name, std::filesystem::path path)
        : name_(std::move(name)), path_(std::move(path)) {}

    // video/<file_name> ("intro.mp4") of the current engine's assets folder (media_root); null,
    // with the error logged, when the name is not a valid file name.
    static std::shared_ptr<const Video_clip> from_asset(std::string_view file_name);
    // Any file; the clip is named after it.
    static std::shared_ptr<const Video_clip> from_file(const std::filesystem::path& path);

    // The file name it was made from.
    const std::string& name() const { return name_; }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::string name_;
    std::filesystem::path path_;
};

}  // namespace platform

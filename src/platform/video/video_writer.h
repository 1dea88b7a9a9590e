#pragma once
// Writes RGBA frames as an MPEG-4 part 2 video (the container from the file's extension: .mp4,
// .avi, ...), which this machine's FFmpeg both encodes and decodes. Used by the asset tools and
// by tests that need small clips of known content. Output is bit-exact for equal input.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace platform {

class Video_writer {
  public:
    // `width` and `height` even and positive, `fps` frames per second, `bit_rate` in bits per
    // second. Null with `error` naming the file and the cause.
    static std::unique_ptr<Video_writer> create(const std::filesystem::path& path, int width,
                                                int height, int fps, int bit_rate,
                                                std::string& error);
    ~Video_writer();
    Video_writer(const Video_writer&) = delete;
    Video_writer& operator=(const Video_writer&) = delete;

    // Appends one frame of width × height × 4 bytes (RGBA rows, top first).
    bool write_frame(std::span<const std::uint8_t> rgba);
    // Flushes the encoder and closes the file; a writer destroyed without it leaves a broken file.
    bool finish();
    // Why the last call failed.
    const std::string& error() const;

  private:
    struct Impl;
    explicit Video_writer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform

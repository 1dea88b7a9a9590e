#pragma once
// Frames of one video file in order, decoded with FFmpeg and converted to RGBA on request.
// Main thread only.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Video_decoder {
  public:
    // Opens the file's best video stream; null with `error` naming the file and the cause.
    static std::unique_ptr<Video_decoder> open(const std::filesystem::path& path,
                                               std::string& error);
    ~Video_decoder();
    Video_decoder(const Video_decoder&) = delete;
    Video_decoder& operator=(const Video_decoder&) = delete;

    // Pixels.
    int width() const;
    int height() const;
    // Seconds one frame is shown (from the stream's frame rate; 1/25 when the file has none).
    double frame_duration() const;
    // Seconds, as the container states it; 0 when unknown.
    double stated_length() const;

    // Decodes the next frame into the pending slot; its time in seconds from the stream's start
    // goes to `pts`. False at the end of the stream or on a fault (then error() says which).
    bool decode_next(double& pts);
    // Makes the pending frame the current one.
    void take_pending();
    // The current frame as RGBA rows, width × height × 4 bytes, resized as needed.
    void current_to_rgba(std::vector<std::uint8_t>& out);
    // Back to the first frame; false (error() set) when the file cannot be sought.
    bool rewind();
    // Why the last call failed; empty at a plain end of stream.
    const std::string& error() const;

  private:
    struct Impl;
    explicit Video_decoder(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform

#pragma once
// Pictures as 8-bit RGBA rows, top row first (as PNG files and video frames keep them), read
// from and written to PNG files. Sprites, screenshots and their checks use these.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/math/vec.h"

namespace platform {

struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    constexpr bool operator==(const Rgba8&) const = default;
};

class Rgba_image {
  public:
    Rgba_image() = default;
    // Sizes below one give an empty image; every pixel starts as `fill`.
    Rgba_image(int width, int height, Rgba8 fill = {});

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return pixels_.empty(); }
    // Column x, row y counted from the top; both must be inside the image.
    Rgba8& at(int x, int y) {
        return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) +
                       static_cast<size_t>(x)];
    }
    Rgba8 at(int x, int y) const {
        return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) +
                       static_cast<size_t>(x)];
    }
    // width × height pixels, rows top first.
    const std::vector<Rgba8>& pixels() const { return pixels_; }
    std::vector<Rgba8>& pixels() { return pixels_; }
    // The bytes of the pixels (4 per pixel), for uploads and files.
    const std::uint8_t* data() const {
        return reinterpret_cast<const std::uint8_t*>(pixels_.data());
    }
    std::uint8_t* data() { return reinterpret_cast<std::uint8_t*>(pixels_.data()); }

    // Turns the image upside down (GL reads rows bottom first).
    void flip_rows();

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Rgba8> pixels_;
};

// A colour in 0..1 as 8 bits per channel (rounded, clamped).
Rgba8 to_rgba8(Color c);

// Reads a PNG file (or another format stb_image knows) as RGBA. An empty image when it cannot be
// read, with `error` naming the file and the cause.
Rgba_image read_png(const std::filesystem::path& file, std::string& error);
// Writes the image as a PNG file, whole or not at all (an old file stays as it was); false with
// `error` naming the file and the fault when it cannot.
bool write_png(const std::filesystem::path& file, const Rgba_image& image, std::string& error);

}  // namespace platform

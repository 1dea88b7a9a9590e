#pragma once
// A picture in memory: RGBA colours (0..1 floats) in rows from the bottom, as frames are drawn.
// Post effects read and write these when frames are made without a window.

#include <cstddef>
#include <vector>

#include "platform/math/vec.h"

namespace platform {

class Image {
  public:
    Image() = default;
    // Sizes below zero count as zero; every pixel starts as `fill`.
    Image(int width, int height, Color fill = Color::black());

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return pixels_.empty(); }
    // The pixel at column x, row y (row 0 at the bottom); both must be inside the image.
    Color& at(int x, int y) { return pixels_[index(x, y)]; }
    Color at(int x, int y) const { return pixels_[index(x, y)]; }
    // The pixel nearest to the texture coordinate (0..1 each, clamped). Black for an empty image.
    Color sample(Vec2 uv) const;
    const std::vector<Color>& pixels() const { return pixels_; }

    // Changes the size, keeping nothing: every pixel becomes `fill`.
    void reset(int width, int height, Color fill = Color::black());
    void fill(Color c);

  private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<Color> pixels_;
};

}  // namespace platform

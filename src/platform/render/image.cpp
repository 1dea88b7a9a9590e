/*
 * Keeps an image's size and pixel list in step, and looks colours up by texture coordinate.
 */
#include "platform/render/image.h"

#include <algorithm>
#include <cmath>

namespace platform {

Image::Image(int width, int height, Color fill) {
    reset(width, height, fill);
}

void Image::reset(int width, int height, Color fill) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // One empty side empties both, so a size of 5 by 0 is stored as 0 by 0.
    if (width_ == 0 || height_ == 0) width_ = height_ = 0;
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill);
}

void Image::fill(Color c) {
    std::fill(pixels_.begin(), pixels_.end(), c);
}

Color Image::sample(Vec2 uv) const {
    if (empty()) return Color::black();
    auto texel = [](float t, int size) {
        int i = static_cast<int>(std::floor(std::clamp(t, 0.0f, 1.0f) * static_cast<float>(size)));
        // t = 1 gives i = size, one past the last texel.
        return std::min(i, size - 1);
    };
    return at(texel(uv.x, width_), texel(uv.y, height_));
}

}  // namespace platform

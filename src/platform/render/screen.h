#pragma once
// The size of the screen (the window, or the headless frame) in pixels. Cameras and canvases
// take their viewport from it; the window front end sets it when the window is resized.

#include <algorithm>

#include "platform/math/vec.h"
#include "platform/scene/engine.h"

namespace platform {

class Screen : public Subsystem {
public:
    explicit Screen(Engine& engine) : Subsystem(engine) {}

    int width() const { return width_; }
    int height() const { return height_; }
    Vec2 size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    // Width over height.
    float aspect() const { return static_cast<float>(width_) / static_cast<float>(height_); }
    // Sizes below one pixel are raised to one, so the aspect is always defined.
    void set_size(int width, int height) {
        width_ = width < 1 ? 1 : width;
        height_ = height < 1 ? 1 : height;
    }

    // Pixels at each edge that a phone's notch, rounded corners or system bars cover; the
    // screen canvases keep their contents inside what is left.
    struct Insets {
        int left = 0, top = 0, right = 0, bottom = 0;
        bool operator==(const Insets&) const = default;
    };
    const Insets& safe_area_insets() const { return insets_; }
    // Negative insets count as none.
    void set_safe_area_insets(Insets insets) {
        insets_ = {insets.left < 0 ? 0 : insets.left, insets.top < 0 ? 0 : insets.top,
                   insets.right < 0 ? 0 : insets.right, insets.bottom < 0 ? 0 : insets.bottom};
    }
    // The part of the screen the insets leave, in pixels from the bottom-left corner: its
    // corner and its size (at least one pixel each way, even when the insets meet).
    Vec2 safe_min() const {
        return {static_cast<float>(std::min(insets_.left, width_ - 1)),
                static_cast<float>(std::min(insets_.bottom, height_ - 1))};
    }
    Vec2 safe_size() const {
        const Vec2 lo = safe_min();
        return {std::max(1.0f, static_cast<float>(width_ - insets_.right) - lo.x),
                std::max(1.0f, static_cast<float>(height_ - insets_.top) - lo.y)};
    }

    static constexpr int k_default_width = 1280;
    static constexpr int k_default_height = 720;

private:
    int width_ = k_default_width;
    int height_ = k_default_height;
    Insets insets_;
};

}  // namespace platform

#pragma once
// The size of the screen (the window, or the headless frame) in pixels. Cameras and canvases
// take their viewport from it; the window front end sets it when the window is resized.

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

    static constexpr int k_default_width = 1280;
    static constexpr int k_default_height = 720;

private:
    int width_ = k_default_width;
    int height_ = k_default_height;
};

}  // namespace platform

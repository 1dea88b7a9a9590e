#pragma once
// A picture (a sprite, or a plain colour) in a UI rectangle; a filled image shows only the part
// given by its fill amount (health bars, progress bars); a sliced one keeps its sprite's edges
// unstretched (rounded corners stay round at any size) and stretches only the middle.

#include <string>

#include "platform/ui/graphic.h"

namespace platform {

enum class Image_type { simple, filled, sliced };
enum class Fill_method { horizontal, vertical, radial };

class Ui_image : public Graphic {
public:
    // Sprite asset name (a PNG under the assets' sprites); empty draws the plain colour.
    std::string sprite;
    Image_type image_type = Image_type::simple;
    Fill_method fill_method = Fill_method::horizontal;
    // For a sliced image: the sprite pixels at each edge drawn at their own size, one pixel to one
    // unit of the rectangle (less where the rectangle is too small for two of them).
    float slice_border = 0;

    // Share shown of a filled image, 0 to 1.
    float fill_amount() const { return fill_amount_; }
    // Values outside 0..1 are clamped to it.
    void set_fill_amount(float v) { fill_amount_ = v < 0 ? 0 : (v > 1 ? 1 : v); }

private:
    float fill_amount_ = 1;
};

}  // namespace platform

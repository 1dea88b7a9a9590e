#pragma once
// A line or block of text in a UI rectangle.

#include <string>

#include "platform/ui/graphic.h"

namespace platform {

enum class Text_alignment { left, center, right };

class Ui_text : public Graphic {
public:
    Ui_text() { color = {0.196f, 0.196f, 0.196f, 1}; }

    std::string text;
    // Font file name under the font search path; empty for the default font.
    std::string font;
    // Pixel height of a line at canvas scale 1.
    float font_size = 14;
    Text_alignment alignment = Text_alignment::left;
};

}  // namespace platform

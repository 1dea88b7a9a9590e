#pragma once
// Places the characters of a UTF-8 text in lines: lines break at '\n' and, when a width is
// given, before a word that would run past it (a word longer than a line breaks inside it;
// Japanese and Chinese characters are words of their own). Each line is aligned left, centred
// or right within the width (or within the widest line when there is no width).

#include <string>
#include <string_view>
#include <vector>

#include "platform/render/font_library.h"
#include "platform/ui/ui_text.h"

namespace platform {

// The code points of UTF-8 text; broken bytes read as U+FFFD.
std::u32string decode_utf8(std::string_view text);

struct Placed_glyph {
    const Font_face* face = nullptr;
    int glyph = 0;
    char32_t code_point = 0;
    // The pen on the baseline, in pixels from the block's top-left corner (x right, y up: the
    // first baseline is at -ascent).
    float x = 0;
    float y = 0;
};

struct Text_layout {
    std::vector<Placed_glyph> glyphs;
    std::vector<float> line_widths;
    float pixel_size = 0;
    float line_height = 0;
    // Top of the block to the first baseline.
    float ascent = 0;
    // The block: the widest line (or the width asked for) by the lines' height.
    float width = 0;
    float height = 0;
    // Code points no face has a glyph for (drawn as the first face's box).
    std::vector<char32_t> missing;
};

// `max_width` ≤ 0: no wrapping. An empty chain gives an empty layout.
Text_layout layout_text(const Font_chain& fonts, std::string_view utf8, float pixel_size,
                        float max_width, Text_alignment alignment);

}  // namespace platform

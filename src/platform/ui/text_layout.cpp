#include "platform/ui/text_layout.h"

#include <algorithm>

namespace platform {
namespace {

constexpr char32_t k_replacement = 0xFFFD;

bool is_space(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

// Ideographs, kana and their punctuation break lines between any two of them.
bool is_wide(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

struct Item {
    const Font_face* face;
    int glyph;
    char32_t code_point;
    float advance;
};

}  // namespace

std::u32string decode_utf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        const int extra = (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        bool ok = extra > 0 && i + static_cast<size_t>(extra) < n;
        char32_t cp = ok ? static_cast<char32_t>(b & (0x3F >> extra)) : 0;
        for (int k = 1; ok && k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            ok = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3F);
        }
        static constexpr char32_t k_min[] = {0, 0x80, 0x800, 0x10000};
        if (!ok || cp < k_min[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            // One replacement per broken byte, then go on with the next.
            out.push_back(k_replacement);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

Text_layout layout_text(const Font_chain& fonts, std::string_view utf8, float pixel_size,
                        float max_width, Text_alignment alignment) {
    Text_layout layout;
    if (fonts.empty() || pixel_size <= 0) return layout;
    const Font_face& main = *fonts.faces.front();
    layout.pixel_size = pixel_size;
    layout.line_height = main.line_height(pixel_size);
    layout.ascent = main.ascent(pixel_size);

    // Lines of items, wrapped.
    std::vector<std::vector<Item>> lines(1);
    const std::u32string text = decode_utf8(utf8);
    float pen = 0;
    size_t word_start = 0;  // index in the current line where the word being laid began
    for (char32_t c : text) {
        if (c == U'\r') continue;
        if (c == U'\n') {
            lines.emplace_back();
            pen = 0;
            word_start = 0;
            continue;
        }
        auto [face, glyph] = fonts.find(c);
        if (glyph == 0 && !is_space(c)) layout.missing.push_back(c);
        const float advance = face->advance(glyph, pixel_size);
        std::vector<Item>& line = lines.back();
        if (is_space(c) || is_wide(c)) word_start = line.size() + (is_space(c) ? 1 : 0);
        if (max_width > 0 && !is_space(c) && pen + advance > max_width && !line.empty()) {
            // Move the word under way to a new line, or break inside it when it fills the line.
            std::vector<Item> carried;
            if (word_start > 0 && word_start <= line.size()) {
                carried.assign(line.begin() + static_cast<ptrdiff_t>(word_start), line.end());
                line.erase(line.begin() + static_cast<ptrdiff_t>(word_start), line.end());
            }
            while (!line.empty() && is_space(line.back().code_point)) line.pop_back();
            lines.emplace_back(std::move(carried));
            pen = 0;
            for (const Item& it : lines.back()) pen += it.advance;
            word_start = 0;
        }
        lines.back().push_back({face, glyph, c, advance});
        pen += advance;
    }

    // Widths, then placement.
    for (auto& line : lines) {
        float w = 0;
        for (const Item& it : line) w += it.advance;
        // Trailing spaces do not count for alignment.
        for (auto it = line.rbegin(); it != line.rend() && is_space(it->code_point); ++it)
            w -= it->advance;
        layout.line_widths.push_back(std::max(0.0f, w));
    }
    const float widest = layout.line_widths.empty() ? 0
                                                    : *std::max_element(layout.line_widths.begin(),
                                                                        layout.line_widths.end());
    layout.width = max_width > 0 ? max_width : widest;
    layout.height = layout.line_height * static_cast<float>(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const float free = layout.width - layout.line_widths[i];
        float x = alignment == Text_alignment::left     ? 0
                  : alignment == Text_alignment::center ? free * 0.5f
                                                        : free;
        const float y = -layout.ascent - layout.line_height * static_cast<float>(i);
        const Item* prev = nullptr;
        for (const Item& it : lines[i]) {
            if (prev && prev->face == it.face)
                x += it.face->kerning(prev->glyph, it.glyph, pixel_size);
            layout.glyphs.push_back({it.face, it.glyph, it.code_point, x, y});
            x += it.advance;
            prev = &it;
        }
    }
    return layout;
}

}  // namespace platform

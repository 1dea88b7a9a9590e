#include "platform/ui/text_layout.h"

#include <algorithm>
#include <string_view>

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

// Closing brackets and punctuation, iteration marks, small kana and the prolonged sound mark:
// no line may start with one (line breaking's classes CL, CP, EX, IS and NS), so the character
// before it goes along to the next line.
bool no_break_before(char32_t c) {
    static constexpr std::u32string_view k_closing =
        U")]}>,.!?:;%"
        U"\u3001\u3002\u3009\u300B\u300D\u300F\u3011\u3015\u3017\u3019\u301B"  // 、。〉》」』】〕〗〙〛
        U"\u30FB\u30FC\u309D\u309E\u30FD\u30FE\u3005\u301C"               // ・ー ゝゞヽヾ 々 〜
        U"\u3041\u3043\u3045\u3047\u3049\u3063\u3083\u3085\u3087\u308E\u3095\u3096"  // small hiragana
        U"\u30A1\u30A3\u30A5\u30A7\u30A9\u30C3\u30E3\u30E5\u30E7\u30EE\u30F5\u30F6"  // small katakana
        U"\uFF09\uFF3D\uFF5D\uFF0C\uFF0E\uFF01\uFF1F\uFF1A\uFF1B\uFF05\uFF60";        // fullwidth
    return k_closing.find(c) != std::u32string_view::npos;
}

// Opening brackets: no line may end with one (class OP), so it goes along with what follows.
bool no_break_after(char32_t c) {
    static constexpr std::u32string_view k_opening =
        U"([{<"
        U"\u3008\u300A\u300C\u300E\u3010\u3014\u3016\u3018\u301A"  // 〈《「『【〔〖〘〚
        U"\uFF08\uFF3B\uFF5B\uFF5F";                              // fullwidth ( [ { ⦅
    return k_opening.find(c) != std::u32string_view::npos;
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
        // Where a line may break: after a space, or before a wide character unless the rules of
        // closing and opening punctuation keep the two together.
        if (is_space(c))
            word_start = line.size() + 1;
        else if (is_wide(c) && !no_break_before(c) &&
                 (line.empty() || !no_break_after(line.back().code_point)))
            word_start = line.size();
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

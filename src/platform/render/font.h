#pragma once
// A TrueType font file, read with stb_truetype: glyphs by code point, their metrics and their
// coverage bitmaps at a pixel size. Immutable once loaded; shared between texts.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Coverage of one glyph, rows top first, one byte per pixel. `left` and `top` place the bitmap's
// top-left corner relative to the pen on the baseline (pixels, y up).
struct Glyph_bitmap {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    std::vector<std::uint8_t> coverage;
};

class Font_face {
  public:
    // The font in `file` (its first face); null with `error` naming the file when it cannot be
    // read or is not a TrueType/OpenType font.
    static std::shared_ptr<const Font_face> load(const std::filesystem::path& file,
                                                 std::string& error);
    ~Font_face();
    Font_face(const Font_face&) = delete;
    Font_face& operator=(const Font_face&) = delete;

    const std::filesystem::path& file() const { return file_; }
    // The glyph of a code point; 0 (the missing-glyph box) when the font has none.
    int glyph_index(char32_t code_point) const;

    // Metrics in pixels for a line of `pixel_size` (ascent minus descent).
    float ascent(float pixel_size) const;
    // Negative: below the baseline.
    float descent(float pixel_size) const;
    // Baseline to baseline.
    float line_height(float pixel_size) const;
    float advance(int glyph, float pixel_size) const;
    float kerning(int left_glyph, int right_glyph, float pixel_size) const;
    // The glyph's coverage at that size; empty for blank glyphs (a space).
    Glyph_bitmap rasterize(int glyph, float pixel_size) const;

  private:
    struct Impl;
    Font_face(std::filesystem::path file, std::unique_ptr<Impl> impl);
    float scale(float pixel_size) const;

    std::filesystem::path file_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform

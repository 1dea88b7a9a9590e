/*
 * Loads a font through stb_truetype and answers metric and bitmap queries from it. Loading reads
 * the whole file, initialises the parser on those bytes and keeps the vertical metrics in unscaled
 * font units. Each query then works out the scale for the requested pixel size, so one loaded face
 * serves every size.
 */
#include "platform/render/font.h"

#include "platform/assets/asset_reader.h"

#include <stb/stb_truetype.h>

namespace platform {

struct Font_face::Impl {
    // stb_truetype keeps a pointer into this buffer, so the bytes must stay unchanged and live as
    // long as info.
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, line_gap = 0;
};

Font_face::Font_face(std::filesystem::path file, std::unique_ptr<Impl> impl)
    : file_(std::move(file)), impl_(std::move(impl)) {}

// Defined here because destroying the unique_ptr needs the complete Impl.
Font_face::~Font_face() = default;

std::shared_ptr<const Font_face> Font_face::load(const std::filesystem::path& file,
                                                 std::string& error) {
    std::optional<std::string> bytes = read_asset(file);
    if (!bytes) {
        error = "font " + file.string() + ": cannot be opened";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->bytes.assign(bytes->begin(), bytes->end());
    const int offset = stbtt_GetFontOffsetForIndex(impl->bytes.data(), 0);
    if (impl->bytes.empty() || offset < 0 ||
        !stbtt_InitFont(&impl->info, impl->bytes.data(), offset)) {
        error = "font " + file.string() + ": not a TrueType or OpenType font";
        return nullptr;
    }
    stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->line_gap);
    // The constructor is private, so std::make_shared couldn't call it.
    return std::shared_ptr<const Font_face>(new Font_face(file, std::move(impl)));
}

int Font_face::glyph_index(char32_t code_point) const {
    return stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(code_point));
}

float Font_face::scale(float pixel_size) const {
    // The scale makes ascent minus descent equal pixel_size. With ascent 1900, descent -500 and
    // size 24 it is 24 / 2400 = 0.01, giving an ascent of 19 pixels and a descent of -5.
    return stbtt_ScaleForPixelHeight(&impl_->info, pixel_size);
}

float Font_face::ascent(float pixel_size) const {
    return static_cast<float>(impl_->ascent) * scale(pixel_size);
}

float Font_face::descent(float pixel_size) const {
    return static_cast<float>(impl_->descent) * scale(pixel_size);
}

float Font_face::line_height(float pixel_size) const {
    // The descent is negative, so subtracting it adds its depth below the baseline.
    return static_cast<float>(impl_->ascent - impl_->descent + impl_->line_gap) * scale(pixel_size);
}

float Font_face::advance(int glyph, float pixel_size) const {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, glyph, &advance, &bearing);
    return static_cast<float>(advance) * scale(pixel_size);
}

float Font_face::kerning(int left_glyph, int right_glyph, float pixel_size) const {
    // Depends on the order of the pair; it is a correction to the left glyph's advance, not a
    // replacement for it.
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&impl_->info, left_glyph, right_glyph)) *
           scale(pixel_size);
}

Glyph_bitmap Font_face::rasterize(int glyph, float pixel_size) const {
    Glyph_bitmap out;
    const float s = scale(pixel_size);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The box is relative to the pen with y pointing down, so the part above the baseline has
    // negative y.
    stbtt_GetGlyphBitmapBox(&impl_->info, glyph, s, s, &x0, &y0, &x1, &y1);
    if (x1 <= x0 || y1 <= y0) return out;
    out.width = x1 - x0;
    out.height = y1 - y0;
    out.left = x0;
    // Flips to y up: a box starting at y0 = -12 has its top 12 pixels above the baseline.
    out.top = -y0;
    out.coverage.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
    // The stride equals the width, so rows are packed without padding. The scale must be the one
    // used for the box, or the glyph wouldn't fit the buffer.
    stbtt_MakeGlyphBitmap(&impl_->info, out.coverage.data(), out.width, out.height, out.width, s, s,
                          glyph);
    return out;
}

}  // namespace platform

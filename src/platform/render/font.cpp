/*
 * Loads a font file into memory, has check_font examine it, and only then lets stb_truetype parse
 * it and answer glyph, metric and bitmap requests. The checks come first because stb_truetype does
 * not test offsets against the file's size. Vertical metrics stay in font units in Impl, and scale
 * turns them into pixels on each request. Glyph numbers given by callers pass through in_range, so
 * one outside the font selects glyph 0.
 */
#include "platform/render/font.h"

#include "platform/assets/asset_reader.h"
#include "platform/render/font_check.h"

#include <stb/stb_truetype.h>

namespace platform {

struct Font_face::Impl {
    // The bytes must live unchanged as long as info, which keeps a pointer into them.
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, line_gap = 0;
    int glyph_count = 0;

    // Glyph numbers outside the font read as its missing-glyph box.
    int in_range(int glyph) const { return glyph > 0 && glyph < glyph_count ? glyph : 0; }
};

namespace {
// A glyph's bitmap is at most this many pixels a side: a hostile bounding box at a large size
// would otherwise ask for gigabytes.
constexpr int k_max_glyph_side = 4096;
}  // namespace

Font_face::Font_face(std::filesystem::path file, std::unique_ptr<Impl> impl)
    : file_(std::move(file)), impl_(std::move(impl)) {}

Font_face::~Font_face() = default;

std::shared_ptr<const Font_face> Font_face::load(const std::filesystem::path& file,
                                                 std::string& error) {
    std::string why;
    std::optional<std::string> bytes = read_asset(file, &why);
    if (!bytes) {
        // The reason may already begin with the file's path; that prefix is cut so the message
        // names the file once. A reason without the prefix is left out.
        const std::string prefix = file.string() + ": ";
        error = "font " + file.string() + ": cannot be opened" +
                (why.starts_with(prefix) ? " (" + why.substr(prefix.size()) + ")" : "");
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->bytes.assign(bytes->begin(), bytes->end());
    // The reader trusts the file's every offset: it sees only a font that passed the checks.
    const Font_check check = check_font(impl->bytes);
    if (!check.fault.empty()) {
        error = "font " + file.string() + ": " + check.fault;
        return nullptr;
    }
    impl->glyph_count = check.glyph_count;
    if (!stbtt_InitFont(&impl->info, impl->bytes.data(), static_cast<int>(check.face_offset))) {
        error = "font " + file.string() + ": not a TrueType or OpenType font";
        return nullptr;
    }
    stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->line_gap);
    // The constructor is private, so make_shared cannot reach it.
    return std::shared_ptr<const Font_face>(new Font_face(file, std::move(impl)));
}

int Font_face::glyph_index(char32_t code_point) const {
    const int glyph = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(code_point));
    return impl_->in_range(glyph);
}

float Font_face::scale(float pixel_size) const {
    // stb_truetype divides the pixel size by ascent minus descent: with 800 and -200 font units, a
    // size of 20 gives 0.02, so the ascent is 16 pixels.
    return stbtt_ScaleForPixelHeight(&impl_->info, pixel_size);
}

float Font_face::ascent(float pixel_size) const {
    return static_cast<float>(impl_->ascent) * scale(pixel_size);
}

float Font_face::descent(float pixel_size) const {
    return static_cast<float>(impl_->descent) * scale(pixel_size);
}

float Font_face::line_height(float pixel_size) const {
    // The descent is negative, so subtracting it adds its depth: 800, -200 and a gap of 100 give
    // 1100 units, or 22 pixels at scale 0.02.
    return static_cast<float>(impl_->ascent - impl_->descent + impl_->line_gap) * scale(pixel_size);
}

float Font_face::advance(int glyph, float pixel_size) const {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, impl_->in_range(glyph), &advance, &bearing);
    return static_cast<float>(advance) * scale(pixel_size);
}

float Font_face::kerning(int left_glyph, int right_glyph, float pixel_size) const {
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&impl_->info, impl_->in_range(left_glyph),
                                                                impl_->in_range(right_glyph))) *
           scale(pixel_size);
}

Glyph_bitmap Font_face::rasterize(int glyph, float pixel_size) const {
    Glyph_bitmap out;
    glyph = impl_->in_range(glyph);
    const float s = scale(pixel_size);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&impl_->info, glyph, s, s, &x0, &y0, &x1, &y1);
    if (x1 <= x0 || y1 <= y0) return out;
    // Widened first, since the difference of two ints can overflow.
    if (static_cast<long long>(x1) - x0 > k_max_glyph_side ||
        static_cast<long long>(y1) - y0 > k_max_glyph_side)
        return out;
    out.width = x1 - x0;
    out.height = y1 - y0;
    out.left = x0;
    // stb_truetype counts y downwards, so a box starting at y0 = -12 has its top 12 pixels above
    // the baseline.
    out.top = -y0;
    out.coverage.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
    stbtt_MakeGlyphBitmap(&impl_->info, out.coverage.data(), out.width, out.height, out.width, s, s,
                          glyph);
    return out;
}

}  // namespace platform

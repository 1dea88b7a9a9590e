// Font files: any bytes either give a font whose glyphs are measured and drawn at several sizes
// without reading outside the file, or an error naming the file. The seeds are the fonts the
// game is drawn with (scripts/fuzz adds them from the system's font folders).

#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz_support.h"
#include "platform/render/font.h"

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (fuzz::quiet_log(), true);
    (void)quiet;
    static const std::filesystem::path file = fuzz::scratch_dir() / "Fuzzed.ttf";
    fuzz::write_file(file, fuzz::as_text(data, size));
    std::string error;
    auto face = Font_face::load(file, error);
    if (!face) {
        fuzz::require(error.find(file.string()) != std::string::npos, "an error names the file");
        return 0;
    }
    // Latin, Cyrillic and Japanese as the game's texts use them, and code points from the input.
    std::u32string text = U"Ragshot Ж日本 0123";
    for (std::size_t i = 0; i + 2 < size && text.size() < 24; i += 97)
        text.push_back(static_cast<char32_t>(data[i] | data[i + 1] << 8 | (data[i + 2] & 1) << 16));
    for (float pixels : {8.0f, 24.0f, 96.0f}) {
        fuzz::require(face->line_height(pixels) == face->line_height(pixels), "a line height is a number");
        int previous = 0;
        for (char32_t c : text) {
            const int glyph = face->glyph_index(c);
            fuzz::require(glyph >= 0, "a glyph index is not negative");
            face->advance(glyph, pixels);
            face->kerning(previous, glyph, pixels);
            Glyph_bitmap bitmap = face->rasterize(glyph, pixels);
            fuzz::require(bitmap.coverage.size() ==
                              static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height),
                          "a bitmap holds its pixels");
            previous = glyph;
        }
    }
    return 0;
}

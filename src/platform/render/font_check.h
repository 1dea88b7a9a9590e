#pragma once
// The checks a font file must pass before stb_truetype reads it. That reader trusts every count
// and offset of a font, so a cut or hostile file makes it read past the file's bytes (an empty
// font ended the game at its first text). Here every table, glyph and lookup it may touch is
// measured against the bytes that hold it; only TrueType outlines (a "glyf" table) are taken.

#include <cstdint>
#include <span>
#include <string>

namespace platform {

struct Font_check {
    // Empty for a font that may be used; else what is wrong ("the 'hmtx' table is cut short").
    std::string fault;
    // Where the first face begins (a collection holds several), and its number of glyphs: a
    // glyph index from the character map at or past it is no glyph.
    std::uint32_t face_offset = 0;
    int glyph_count = 0;
};

Font_check check_font(std::span<const std::uint8_t> bytes);

}  // namespace platform

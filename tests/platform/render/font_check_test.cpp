// Fonts are checked before the font reader sees them: a cut or hostile file is refused naming
// what is wrong, and the next font of that name on the font path stands in.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/render/font.h"
#include "platform/render/font_check.h"
#include "platform/render/font_library.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

using namespace platform;
using test_support::Temp_dir;

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> bytes_of(const std::string& s) { return {s.begin(), s.end()}; }

// The offset of a table of the font, from its table directory.
std::size_t table_at(const std::string& font, const char* tag) {
    // Font files store numbers high byte first. The cast to uint8_t matters because a plain char
    // may be signed, and a byte above 0x7f would then spread its sign over the higher bits.
    auto u16 = [&](std::size_t at) { return std::size_t(std::uint8_t(font[at])) << 8 | std::uint8_t(font[at + 1]); };
    // The table count is at offset 4 and the directory begins at 12. A record takes 16 bytes: tag
    // at 0, offset at 8 and length at 12, the last two 4 bytes wide.
    for (std::size_t i = 0, n = u16(4); i < n; ++i) {
        const std::size_t rec = 12 + 16 * i;
        // The 4-byte offset is joined from two halves: 0x0001 and 0x0203 give 0x00010203, or
        // 66051.
        if (font.compare(rec, 4, tag) == 0) return u16(rec + 8) << 16 | u16(rec + 10);
    }
    return std::string::npos;
}

// Overwrites two bytes in place, high byte first, so the font keeps its size and the offsets in
// its directory stay valid. Both `at` and `at + 1` must lie inside the string.
void put_u16(std::string& font, std::size_t at, unsigned v) {
    font[at] = static_cast<char>(v >> 8);
    font[at + 1] = static_cast<char>(v & 0xff);
}

// The members depend on their order of declaration: `system` locates `dejavu`, and `font` is read
// from that path.
class Font_checks : public ::testing::Test {
  protected:
    // The assets folder given here is not meant to exist, so fonts come from the rest of the
    // default path.
    Font_library system{Font_library::default_search_path("/nonexistent")};
    fs::path dejavu = system.locate("DejaVuSans.ttf");
    std::string font = dejavu.empty() ? std::string() : test_support::read_file(dejavu);

    // A fatal failure here keeps the test body from running, so the tests may index into `font`
    // without checking its size.
    void SetUp() override { ASSERT_FALSE(font.empty()) << "fonts-dejavu-core is installed"; }
};

TEST_F(Font_checks, TheSystemFontsPassAndBrokenOnesAreRefusedNamingTheFault) {
    for (const char* name : {"DejaVuSans.ttf", "ipag.ttf"}) {
        const fs::path file = system.locate(name);
        ASSERT_FALSE(file.empty()) << name;
        const Font_check check = check_font(bytes_of(test_support::read_file(file)));
        EXPECT_EQ(check.fault, "") << name;
    }
    // The count belongs to one release of the font; another release on the machine can fail this
    // line without any fault in the checker.
    EXPECT_EQ(check_font(bytes_of(font)).glyph_count, 6253) << "DejaVu Sans 2.37";

    struct Case {
        const char* name;
        std::string bytes;
        const char* fault;
    };
    std::string metrics = font, glyphs = font, search = font;
    // 65535 long metrics of 4 bytes would need 262140 bytes, while 6253 glyphs can use at most
    // 25012.
    put_u16(metrics, table_at(font, "hhea") + 34, 0xffff);  // long metrics past the 'hmtx' table
    // Offset 14 of a record is the low half of its length. The 6254 entries for 6253 glyphs take
    // 12508 or 25016 bytes, so the high half is already 0 and the length becomes exactly 100.
    for (std::size_t rec = 12; rec < 12 + 16 * std::size_t(std::uint8_t(font[5])); rec += 16)
        if (font.compare(rec, 4, "loca") == 0) put_u16(glyphs, rec + 14, 100);  // 'loca' cut to 100 bytes
    const std::size_t cmap = table_at(font, "cmap");
    ASSERT_NE(cmap, std::string::npos);
    // The cut fonts fail because a table's end passes the file's end; the patched ones keep their
    // full size, so the fault must be found from the figures inside the tables.
    const Case cases[] = {
        {"empty (used to end the game at its first text)", "",
         "not a TrueType or OpenType font (0 bytes, too short for one)"},
        {"the first 5000 bytes", font.substr(0, 5000), "a table lies outside the file"},
        {"all but the last 4 bytes", font.substr(0, font.size() - 4), "a table lies outside the file"},
        {"more long metrics than 'hmtx' holds", metrics, "the 'hmtx' table is cut short"},
        {"fewer glyph places than glyphs", glyphs, "the 'loca' table is cut short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(check_font(bytes_of(c.bytes)).fault, c.fault);
    }
    // The character map's binary search goes by figures the file gives; a map of groups by
    // its count of them.
    for (std::size_t i = 0, n = std::uint8_t(font[cmap + 3]); i < n; ++i) {
        const std::size_t rec = cmap + 4 + 8 * i;
        // A map's offset counts from the start of 'cmap', not of the file. The low two of its four
        // bytes are read, which is enough for maps that begin in the table's first 64 KB.
        const std::size_t map = cmap + (std::size_t(std::uint8_t(font[rec + 6])) << 8 | std::uint8_t(font[rec + 7]));
        // In a format 4 map offset 8 holds the search range. In a format 12 map offset 12 is the
        // high half of the group count, so 0xffff there claims over four billion groups.
        if (font[map] == 0 && font[map + 1] == 4) put_u16(search, map + 8, 0xfffe);
        if (font[map] == 0 && font[map + 1] == 12) put_u16(search, map + 12, 0xffff);
    }
    // Matching the start of the message keeps the test independent of which damaged map is
    // reported first.
    EXPECT_TRUE(check_font(bytes_of(search)).fault.starts_with("the character map"))
        << check_font(bytes_of(search)).fault;
}

// Under the sanitizers this is where a cut font used to read past its bytes.
TEST_F(Font_checks, EveryCutOfAFontIsRefusedOrDrawsWithinItsBytes) {
    Temp_dir dir;
    int refused = 0, tried = 0;
    // The step is a little more than a 61st of the file, so there are at most 61 cuts. The first
    // is the empty file, and the whole font is never among them.
    for (std::size_t cut = 0; cut < font.size(); cut += font.size() / 61 + 1) {
        const fs::path file = dir / ("cut_" + std::to_string(cut) + ".ttf");
        test_support::write_file(file, font.substr(0, cut));
        ++tried;
        std::string error;
        auto face = Font_face::load(file, error);
        if (!face) {
            EXPECT_NE(error.find(file.string()), std::string::npos) << error;
            ++refused;
            continue;
        }
        // Should a cut file be accepted, it must still survive drawing; the bitmaps are dropped,
        // since running the code is the check.
        for (char32_t c : std::u32string(U"Ragshot Ж"))
            face->rasterize(face->glyph_index(c), 48);
    }
    EXPECT_EQ(refused, tried) << "DejaVu's tables reach the end of its file";
}

TEST_F(Font_checks, ABrokenFontOnThePathGivesWayToTheNextOfItsNameWithAWarning) {
    Temp_dir assets;
    fs::create_directories(assets / "fonts");
    // An empty file takes the name of a font the system also has, in a folder searched earlier.
    test_support::write_file(assets / "fonts" / "DejaVuSans.ttf", "");
    Font_library fonts(Font_library::default_search_path(assets.path()));
    Log_capture log;
    auto face = fonts.face("DejaVuSans.ttf");
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->file(), dejavu) << "the system's DejaVu Sans stands in";
    EXPECT_TRUE(log.contains("font " + (assets / "fonts" / "DejaVuSans.ttf").string() +
                             ": not a TrueType or OpenType font (0 bytes, too short for one); "
                             "it is not used"));

    // No other font is called Own.ttf, so the chain must turn to the default. The assets copy of
    // that one is still the empty file, which is why the system's file comes out in front.
    test_support::write_file(assets / "fonts" / "Own.ttf", font.substr(0, 5000));
    Font_library own(Font_library::default_search_path(assets.path()));
    Font_chain chain = own.chain("Own.ttf");
    ASSERT_FALSE(chain.empty());
    EXPECT_EQ(chain.faces.front()->file(), dejavu) << "a text of a broken font uses the default";
    EXPECT_TRUE(log.contains("font 'Own.ttf' cannot be used; its texts are drawn with DejaVuSans.ttf"));
}

}  // namespace

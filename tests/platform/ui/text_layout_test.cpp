/*
 * Checks the path from text to placed glyphs: bytes are decoded to code points, each is looked up
 * along a chain of font faces, and layout_text breaks and aligns the result within a width. The
 * wrapping test uses real installed fonts, so its limits come from a word it measures first.
 * Problems with fonts are checked through the log, where a missing font is to be reported once
 * however often it is asked for.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/base/log.h"
#include "platform/render/font_library.h"
#include "platform/ui/text_layout.h"
#include "support/temp_dir.h"

using namespace platform;
using test_support::Temp_dir;

namespace {

TEST(Utf8, CodePointsAndOneReplacementPerBrokenByte) {
    struct Case {
        const char* text;
        std::u32string expected;
    };
    // The last three rows expect one mark per byte, not one per broken sequence: two for the cut
    // E6 97, three for the surrogate ED A0 80. The 0xFF literal is split in two because b is a hex
    // digit and would be read into the escape.
    const Case cases[] = {
        {"Aé", U"Aé"},
        {"Привет", U"Привет"},
        {"日本語", U"日本語"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"a\xFF"
         "b",
         U"a\uFFFDb"},                            // not a lead byte
        {"\xE6\x97", U"\uFFFD\uFFFD"},            // cut short
        {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong '/'
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(decode_utf8(c.text), c.expected);
    }
}

// The system's fonts, as the game finds them (the bootstrap installs DejaVu and IPA Gothic).
class System_fonts : public ::testing::Test {
  protected:
    // Has to stay above fonts: members are built in declaration order, and the search path is
    // taken from this folder.
    Temp_dir assets;
    Font_library fonts{Font_library::default_search_path(assets.path())};
};

TEST_F(System_fonts, LatinCyrillicAndJapaneseAllHaveGlyphsFromTheirFonts) {
    Font_chain chain = fonts.chain("");
    ASSERT_FALSE(chain.empty());
    EXPECT_EQ(chain.faces.front()->file().filename(), "DejaVuSans.ttf");
    for (const char* text : {"Level 1 completed", "Настройки звука", "設定を保存する"}) {
        SCOPED_TRACE(text);
        Text_layout layout = layout_text(chain, text, 20, 0, Text_alignment::left);
        EXPECT_TRUE(layout.missing.empty());
        // One glyph per code point, with spaces counted too.
        EXPECT_EQ(layout.glyphs.size(), decode_utf8(text).size());
    }
    auto [face, glyph] = chain.find(U'日');
    ASSERT_NE(face, nullptr);
    EXPECT_NE(glyph, 0);
    EXPECT_NE(face, chain.find(U'Ж').first) << "Japanese comes from the Japanese font";
}

TEST_F(System_fonts, AMissingFontIsNamedOnceAndItsTextsUseTheDefault) {
    Log_capture log;
    Font_chain chain = fonts.chain("No_such_font.ttf");
    // Asks again for the same name so that the count of 1 below shows the second request stays
    // silent.
    fonts.chain("No_such_font.ttf");
    EXPECT_EQ(log.count("font 'No_such_font.ttf' not found on the font path"), 1u);
    ASSERT_FALSE(chain.empty());
    EXPECT_EQ(chain.faces.front()->file().filename(), "DejaVuSans.ttf");
    EXPECT_TRUE(fonts.locate("../fonts/DejaVuSans.ttf").empty()) << "a name, not a path";
}

TEST_F(System_fonts, AFontInTheAssetsFoldersWinsAndAFileThatIsNoFontIsNamed) {
    std::filesystem::create_directories(assets / "fonts");
    std::filesystem::copy_file(fonts.locate("DejaVuSans.ttf"), assets / "fonts" / "DejaVuSans.ttf");
    std::ofstream(assets / "fonts" / "Broken.ttf") << "not a font";
    // Built after the files are in place, while the fixture's library was made over a folder still
    // empty; that one only supplied the system's copy to duplicate.
    Font_library own(Font_library::default_search_path(assets.path()));
    EXPECT_EQ(own.locate("DejaVuSans.ttf"), assets / "fonts" / "DejaVuSans.ttf");
    Log_capture log;
    EXPECT_EQ(own.face("Broken.ttf"), nullptr);
    EXPECT_TRUE(log.contains("Broken.ttf: not a TrueType or OpenType font")) << "the file is named";
}

TEST(Fonts, WithoutAnyFontTextsAreNotLaidOutAndThatIsSaidOnce) {
    Temp_dir empty;
    Font_library fonts({empty.path()});
    Log_capture log;
    Font_chain chain = fonts.chain("");
    fonts.chain("");
    EXPECT_TRUE(chain.empty());
    EXPECT_EQ(log.count("no font found"), 1u);
    EXPECT_TRUE(log.contains("fonts-dejavu-core"));
    EXPECT_TRUE(layout_text(chain, "Play", 20, 0, Text_alignment::left).glyphs.empty());
}

TEST_F(System_fonts, LinesWrapBetweenWordsAndAlignWithinTheWidth) {
    Font_chain chain = fonts.chain("");
    const float size = 20;
    // A width of 0 sets no limit, so this is the natural width of one word.
    const float word = layout_text(chain, "money", size, 0, Text_alignment::left).width;
    const float width = word * 2.5f;  // two words and a space fit, three do not

    Text_layout left = layout_text(chain, "money money money", size, width, Text_alignment::left);
    ASSERT_EQ(left.line_widths.size(), 2u);
    // The first line holds two words and the space between them, the second just one.
    EXPECT_GT(left.line_widths[0], word * 2);
    EXPECT_NEAR(left.line_widths[1], word, 0.5f);
    EXPECT_FLOAT_EQ(left.height, left.line_height * 2);
    EXPECT_LT(left.glyphs.back().y, left.glyphs.front().y) << "the second line is below the first";

    Text_layout right = layout_text(chain, "money", size, width, Text_alignment::right);
    Text_layout centre = layout_text(chain, "money", size, width, Text_alignment::center);
    EXPECT_NEAR(right.glyphs.front().x, width - word, 0.5f);
    EXPECT_NEAR(centre.glyphs.front().x, (width - word) / 2, 0.5f);

    EXPECT_EQ(layout_text(chain, "a\nb\n\nc", size, 0, Text_alignment::left).line_widths.size(),
              4u);
    // Three words run together with room for one, so the text needs at least three lines.
    Text_layout long_word = layout_text(chain, "moneymoneymoney", size, word, Text_alignment::left);
    EXPECT_GE(long_word.line_widths.size(), 3u) << "a word longer than a line breaks inside it";
    for (float w : long_word.line_widths) EXPECT_LE(w, word + 0.5f);
    // 14 full-width characters with room for 5 a line make three lines.
    Text_layout japanese =
        layout_text(chain, "設定を保存する設定を保存する", size, size * 5, Text_alignment::left);
    EXPECT_GE(japanese.line_widths.size(), 3u) << "Japanese breaks between characters";
}

TEST_F(System_fonts, JapaneseLinesNeitherEndOnAnOpeningBracketNorStartOnClosingPunctuation) {
    Font_chain chain = fonts.chain("");
    const float size = 20;
    const std::string text = "カーソルが中央に来たら「発射」をタップ。「設定」（音）を開く、";
    const std::u32string opening = U"「（", closing = U"」）。、ー";
    bool broke_at_a_bracket_once = false;
    for (int chars = 4; chars <= 12; ++chars) {  // narrower lines must break inside a run
        SCOPED_TRACE(chars);
        Text_layout layout = layout_text(chain, text, size, size * chars + 1, Text_alignment::left);
        // The glyphs of each line, by their baseline.
        std::vector<std::u32string> lines;
        // Differs from the first baseline, so the first glyph opens a line before lines.back() is
        // used; on an empty vector that call would be undefined.
        float y = 1;
        for (const Placed_glyph& g : layout.glyphs) {
            // A change of baseline means a new line; this relies on the glyphs of one line sharing
            // exactly the same value.
            if (g.y != y) lines.emplace_back();
            y = g.y;
            lines.back().push_back(g.code_point);
        }
        ASSERT_GE(lines.size(), 2u);
        for (size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE(i);
            if (i + 1 < lines.size()) {
                EXPECT_EQ(opening.find(lines[i].back()), std::u32string::npos);
            }
            if (i > 0) {
                EXPECT_EQ(closing.find(lines[i].front()), std::u32string::npos);
            }
            // Records that some width really put a bracket at a break; otherwise the checks above
            // could pass without ever meeting that case.
            if (i > 0 && opening.find(lines[i].front()) != std::u32string::npos)
                broke_at_a_bracket_once = true;
        }
        for (float w : layout.line_widths) EXPECT_LE(w, size * chars + 1);
    }
    EXPECT_TRUE(broke_at_a_bracket_once) << "a bracket moved to the next line with its word";
}

}  // namespace

/*
 * Checks the XML reader and the helpers that fetch streaming assets. Xml_document::parse returns
 * either a document or an error text, and lookups go from the document through child() to
 * attribute(), with a missing element giving missing results instead of failing. The remaining
 * tests cover which file names count as plain and how whole text files are read.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/assets/streaming_assets.h"
#include "platform/assets/xml_document.h"
#include "support/asset_folder.h"

using namespace platform;

namespace {

TEST(Xml_document, ReadsFirstElementsByNameAndResolvedAttributes) {
    auto parsed = Xml_document::parse(R"(<?xml version="1.0" encoding="utf-8"?>
<!-- texts -->
<Root>
  <Menu Start="Fish &amp; chips &#x41;" Empty="" />
  <Menu Start="second" />
  <Other>content</Other>
</Root>)",
                                      "Eng.xml");
    ASSERT_TRUE(parsed) << parsed.error;
    Xml_element root = parsed.document->child("Root");
    ASSERT_TRUE(root);
    EXPECT_EQ(parsed.document->root().name(), "Root");
    EXPECT_FALSE(parsed.document->child("Menu")) << "only top-level elements";
    Xml_element menu = root.child("Menu");
    // The root has two Menu elements and child() gives the first. The entity &amp; becomes "&" and
    // &#x41; becomes "A", the character with code 65.
    EXPECT_EQ(menu.attribute("Start"), "Fish & chips A");
    // An attribute that is present but empty gives "", while an absent one gives no value; callers
    // can tell the two apart.
    EXPECT_EQ(menu.attribute("Empty"), "");
    EXPECT_FALSE(menu.attribute("Missing"));
    EXPECT_FALSE(root.child("Nothing"));
    EXPECT_FALSE(root.child("Nothing").child("Menu")) << "a missing element reads on as missing";
    EXPECT_FALSE(root.child("Nothing").attribute("Start"));
    // Only elements are counted, so the line breaks and spaces between them add no children.
    ASSERT_EQ(root.children().size(), 3u);
    EXPECT_EQ(root.children()[2].name(), "Other");
    using Attributes = std::vector<std::pair<std::string, std::string>>;
    // The attributes keep the order in which they are written.
    EXPECT_EQ(menu.attributes(), (Attributes{{"Start", "Fish & chips A"}, {"Empty", ""}}));
}

TEST(Xml_document, AByteOrderMarkIsNoContent) {
    auto parsed = Xml_document::parse("\xEF\xBB\xBF<Root><Menu Start=\"x\"/></Root>", "Bom.xml");
    ASSERT_TRUE(parsed) << parsed.error;
    EXPECT_EQ(parsed.document->child("Root").child("Menu").attribute("Start"), "x");
}

TEST(Xml_document, MalformedTextIsReportedWithItsPlace) {
    struct Case {
        const char* text;
        const char* where;
    };
    const Case cases[] = {
        {"<Root>\n  <Menu Start=\"x\">\n</Root>", "Bad.xml:3:"},
        {"<Root a=\"1/>", "Bad.xml:1:"},
        {"", "Bad.xml:1:1: malformed XML"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto parsed = Xml_document::parse(c.text, "Bad.xml");
        EXPECT_FALSE(parsed);
        EXPECT_EQ(parsed.error.rfind(c.where, 0), 0u) << parsed.error;
    }
}

TEST(Streaming_assets, PlainNamesOnly) {
    // Dots are refused only when they are the whole name, "." or ".."; inside a name, as in
    // "x..y", they are ordinary characters.
    for (const char* ok : {"Main_menu", "Eng", "a.b", "Меню", "x..y"})
        EXPECT_TRUE(is_plain_file_name(ok)) << ok;
    for (const char* bad : {"", ".", "..", "../Main_menu", "a/b", "a\\b", "/etc"})
        EXPECT_FALSE(is_plain_file_name(bad)) << bad;
    // The length is given explicitly because a plain C string would end at the zero byte and be
    // judged as "a", a valid name.
    EXPECT_FALSE(is_plain_file_name(std::string_view("a\0b", 3)));
}

TEST(Streaming_assets, FilesAreReadWholeAndAMissingOneIsNamed) {
    test_support::Asset_folder folder;
    folder.write("StreamingAssets/Languages/Main_menu/Eng.xml", "<Root/>\n");
    const auto path = folder.root() / "StreamingAssets/Languages/Main_menu/Eng.xml";
    EXPECT_TRUE(file_exists(path));
    EXPECT_FALSE(file_exists(folder.root() / "StreamingAssets")) << "a folder is no file";
    EXPECT_EQ(read_text_file(path), "<Root/>\n");
    std::string error;
    EXPECT_FALSE(read_text_file(folder.root() / "Missing.xml", &error));
    // The message names the file as well as the reason.
    EXPECT_NE(error.find("Missing.xml: no such file"), std::string::npos) << error;
}

}  // namespace

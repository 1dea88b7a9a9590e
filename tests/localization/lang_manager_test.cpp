/*
 * Checks how a text gets its words from a language file chosen by index, by the saved setting or
 * by the settings panel. The fixture writes small files to a temporary folder, configures the
 * scene manager with it and makes labels that start inactive, so that the folder, section and name
 * are set first. Activating a label reads the file for the saved language; Load() reads the one
 * for a given index. A failed read leaves the label's former text and logs the reason, and the
 * tests check both.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/save_storehold.h"
#include "game/game_types.h"
#include "localization/lang_manager.h"
#include "platform/base/log.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/ui_text.h"
#include "settings/setting_menu.h"
#include "support/asset_folder.h"
#include "support/test_world.h"

using namespace platform;
using test_support::Asset_folder;
using test_support::Test_world;

namespace {

std::string language_file(const std::string& start) {
    // Quit carries the same word as Start behind it, so the two texts differ from each other and
    // between languages.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Root>\n  <Menu Start=\"" + start +
           "\" Quit=\"Quit " + start + "\" />\n</Root>\n";
}

// Language files in a temporary assets folder, and texts that read them.
class Language_texts : public ::testing::Test {
  protected:
    Language_texts() {
        assets.write_build({});
        // Jap is left out: the test of index 2 needs a language whose file is missing.
        const char* codes[][2] = {{"Ru", "Начать"}, {"Eng", "Start"}, {"Ukr", "Почати"}};
        for (auto& [code, start] : codes) write("Main_menu", code, language_file(start));
        EXPECT_TRUE(world.engine()
                        .subsystem<Scene_manager>()
                        .configure(game_registry(), assets.paths())
                        .empty());
    }
    void write(const std::string& folder, const std::string& code, const std::string& xml) {
        assets.write("StreamingAssets/Languages/" + folder + "/" + code + ".xml", xml);
    }
    // An inactive text with a Lang_manager reading (folder, section, name).
    Lang_manager& text(const char* folder = "Main_menu", const char* section = "Menu",
                       const char* name = "Start") {
        auto& o = world.inactive_object("Label");
        // Marks a label that was not written: after a failed read it must still say this.
        o.add_component<Ui_text>().text = "before";
        auto& l = o.add_component<Lang_manager>();
        l.Folder_name = folder;
        l.Indificator = section;
        l.Text_name = name;
        return l;
    }
    std::string shown(const Lang_manager& l) { return l.get_component<Ui_text>()->text; }

    Asset_folder assets;
    Test_world world;
};

TEST_F(Language_texts, TheIndexChoosesTheFile) {
    Lang_manager& l = text();
    l.object().set_active(true);
    struct Case {
        int index;
        const char* shown;
        const char* file;
    };
    // Index 0 is Ru, 1 Eng, 2 Jap and 3 Ukr, and the numbers outside that range, 7 and -1, fall
    // back to Ru. The row for 7 follows the Ukrainian one, so its text has to change. The last row
    // leaves the Russian word, which the load of the missing file below must then keep.
    const Case cases[] = {
        {1, "Start", "Main_menu/Eng.xml"},  {0, "Начать", "Main_menu/Ru.xml"},
        {3, "Почати", "Main_menu/Ukr.xml"}, {7, "Начать", "Main_menu/Ru.xml"},
        {-1, "Начать", "Main_menu/Ru.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        l.Load(c.index);
        EXPECT_EQ(shown(l), c.shown);
        EXPECT_EQ(l.Path, (assets.root() / "StreamingAssets/Languages" / c.file).string());
    }
    Log_capture log;
    l.Load(2);
    EXPECT_EQ(shown(l), "Начать") << "no Jap.xml: the text stays";
    EXPECT_TRUE(
        log.contains("no language file " +
                     (assets.root() / "StreamingAssets/Languages/Main_menu/Jap.xml").string()));
}

TEST_F(Language_texts, EnablingReadsTheSavedLanguage) {
    Lang_manager& defaults = text();
    defaults.object().set_active(true);
    EXPECT_EQ(shown(defaults), "Start") << "never chosen: the saved parameter reads 1, English";
    EXPECT_EQ(defaults.Folder_name, "Main_menu");
    EXPECT_EQ(defaults.Indificator, "Menu");
    Save_Storehold::Save_parameter(Type_parameter_value_int::Language, 3);
    // The saved value is read on enabling, so the label is switched off and on to pick up the new
    // one.
    defaults.object().set_active(false);
    defaults.object().set_active(true);
    EXPECT_EQ(shown(defaults), "Почати");
}

TEST_F(Language_texts, WhatTheFileHoldsDecides) {
    struct Case {
        const char* what;
        std::string xml;
        const char* shown;
        const char* logged;
    };
    // Positions in the messages are line and column, counted from 1. In the row with a bare
    // ampersand in the attribute, the Root tag takes columns 1 to 6, the value starts at column
    // 20, and the ampersand after "Sound " stands at 26. A malformed file changes nothing even
    // where the wanted text comes before the mistake, as in the row with text after the root.
    const Case cases[] = {
        {"the first of a repeated section",
         "<Root><Menu Start=\"first\"/><Menu Start=\"second\"/></Root>", "first", ""},
        {"a character reference for an ampersand",
         "<Root><Menu Start=\"Sound &amp; music\"/></Root>", "Sound & music", ""},
        {"no such text", "<Root><Menu Quit=\"q\"/></Root>", "before",
         "has no text 'Start' in section 'Menu'"},
        {"no such section", "<Root><Levels Start=\"s\"/></Root>", "before",
         "has no section 'Menu'"},
        {"another root", "<Texts><Menu Start=\"s\"/></Texts>", "before",
         "has no root element Root"},
        {"not well-formed", "<Root><Menu Start=\"s\"></Root>", "before", "malformed XML"},
        {"character references", "<Root><Menu Start=\"&#38;&#x26;&lt;&gt;&quot;&apos;\"/></Root>",
         "&&<>\"'", ""},
        {"markup that may hold anything",
         "<?xml version=\"1.0\"?><!DOCTYPE Root [<!ENTITY e \"<&\">]><!-- & < -->"
         "<Root><![CDATA[ & < ]]><Menu Start=\"s\"/></Root>",
         "s", ""},
        {"a bare ampersand", "<Root><Menu Start=\"Sound & music\"/></Root>", "before",
         "Eng.xml:1:26: malformed XML: a bare '&' (write &amp;)"},
        {"a bare ampersand in text", "<Root>R&D<Menu Start=\"s\"/></Root>", "before",
         "Eng.xml:1:8: malformed XML: a bare '&' (write &amp;)"},
        {"a bare less-than sign", "<Root><Menu Start=\"1 < 2\"/></Root>", "before",
         "Eng.xml:1:22: malformed XML: a bare '<' in an attribute value (write &lt;)"},
        {"a bare less-than sign in text", "<Root> 1 < 2 <Menu Start=\"s\"/></Root>", "before",
         "malformed XML"},
        {"a repeated attribute", "<Root><Menu Start=\"a\" Start=\"b\"/></Root>", "before",
         "malformed XML: the attribute 'Start' twice in <Menu>"},
        {"two root elements", "<Root><Menu Start=\"s\"/></Root><Root/>", "before",
         "Eng.xml:1:31: malformed XML: a second root element <Root>"},
        {"an undeclared entity", "<Root><Menu Start=\"&nbsp;\"/></Root>", "before",
         "malformed XML: the undeclared entity '&nbsp;'"},
        {"an entity of the document type", "<!DOCTYPE Root [<!ENTITY e \"x\">]><Root><Menu Start=\"&e;\"/></Root>",
         "before", "malformed XML: the undeclared entity '&e;'"},
        {"text after the root", "<Root><Menu Start=\"s\"/></Root>trailing", "before",
         "malformed XML: text after the root element"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is replaced before the label is activated, since that is when it is read. With
        // no language saved, Eng is the one used.
        write("Main_menu", "Eng", c.xml);
        Log_capture log;
        Lang_manager& l = text();
        l.object().set_active(true);
        EXPECT_EQ(shown(l), c.shown);
        // An empty expectation means that the log is not looked at, not that it must be empty.
        if (*c.logged) {
            EXPECT_TRUE(log.contains(c.logged));
        }
        world.engine().destroy(l.object());
        world.step_frames(1);
    }
}

TEST_F(Language_texts, FolderNamesThatLeaveTheLanguagesFolderAreRefused) {
    // A file that a path through ".." would reach.
    assets.write("StreamingAssets/Eng.xml", "<Root><Menu Start=\"outside\"/></Root>");
    // The target for "", "." and "Main_menu/..", which lead to the Languages folder itself. The
    // file above stands where ".." and "../Languages/.." lead. Both hold "outside", so a label
    // that followed such a path would show that word.
    assets.write("StreamingAssets/Languages/Eng.xml", "<Root><Menu Start=\"outside\"/></Root>");
    for (const char* folder : {"..", "../Languages/..", "Main_menu/..", "", ".", "a\\b", "/tmp"}) {
        SCOPED_TRACE(folder);
        Log_capture log;
        Lang_manager& l = text(folder);
        l.object().set_active(true);
        EXPECT_EQ(shown(l), "before");
        EXPECT_TRUE(log.contains("is not a plain name; text left as it was"));
        EXPECT_TRUE(l.Path.empty()) << "no path was built";
        world.engine().destroy(l.object());
        world.step_frames(1);
    }
}

TEST_F(Language_texts, TextsFollowThePanelsLanguageAndDestroyedOnesAreNotCalled) {
    auto& panel_object = world.object("Settings");
    // The panel exists before the labels are activated, and by the end of the next frame both have
    // an entry in Language_d.
    auto& panel = panel_object.add_component<Setting_menu>();
    Lang_manager& start = text();
    Lang_manager& quit = text("Main_menu", "Menu", "Quit");
    start.object().set_active(true);
    quit.object().set_active(true);
    world.step_frames(1);
    EXPECT_EQ(panel.Language_d.size(), 2u);

    panel.Language_control(0);
    EXPECT_EQ(shown(start), "Начать");
    EXPECT_EQ(shown(quit), "Quit Начать");
    world.engine().destroy(quit.object());
    // The destroyed label's entry has to be gone by the last check, where the list has shrunk from
    // 2 to 1 and the remaining label still follows the panel.
    world.step_frames(1);
    panel.Language_control(3);
    EXPECT_EQ(shown(start), "Почати");
    EXPECT_EQ(panel.Language_d.size(), 1u);
}

}  // namespace

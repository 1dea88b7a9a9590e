/*
 * Tests which languages the game offers and how one of them gets selected, by index, by code or
 * from the system's environment. The first test changes the selection and the list on one world.
 * The second sets the environment variables before it creates each world, because the first
 * selection is made from them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/localization/locales.h"
#include "support/test_world.h"

using namespace platform;
using test_support::Test_world;

namespace {

TEST(Locales, TheGameOffersItsFourLanguagesWithDisplayTexts) {
    Test_world world;
    auto& l10n = world.engine().subsystem<Localization_settings>();
    ASSERT_EQ(l10n.available_locales().size(), 4u);
    const char* texts[] = {"English (en)", "Russian (ru)", "Japanese (ja)", "Ukrainian (uk)"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(l10n.available_locales()[i].display_text(), texts[i]);

    ASSERT_TRUE(l10n.select(1));
    EXPECT_EQ(l10n.selected_locale()->display_text(), "Russian (ru)");
    EXPECT_FALSE(l10n.select(4));
    EXPECT_FALSE(l10n.select(-1));
    EXPECT_FALSE(l10n.select("de"));
    EXPECT_EQ(l10n.selected_index(), 1) << "a bad choice changes nothing";

    // Russian is still in the new list and stays selected. When the list no longer holds it, the
    // selection falls to index 0, and an empty list leaves none.
    l10n.set_available_locales({{"uk", "Ukrainian"}, {"ru", "Russian"}});
    EXPECT_EQ(l10n.selected_index(), 1) << "the same locale stays selected";
    l10n.set_available_locales({{"en", "English"}});
    EXPECT_EQ(l10n.selected_index(), 0);
    l10n.set_available_locales({});
    EXPECT_EQ(l10n.selected_locale(), nullptr);
}

TEST(Locales, TheSystemLanguageIsSelectedAtFirst) {
    struct Case {
        const char* lang;
        const char* code;
        int selected;
    };
    // "C" and "POSIX" name no language and give an empty code. German gives a code but is not
    // offered, so both kinds end at index 0, English.
    const Case cases[] = {
        {"ru_RU.UTF-8", "ru", 1}, {"ja_JP", "ja", 2}, {"de_DE.UTF-8", "de", 0},
        {"C.UTF-8", "", 0},       {"POSIX", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        ::unsetenv("LC_ALL");
        ::unsetenv("LC_MESSAGES");
        ::setenv("LANG", c.lang, 1);
        // LC_ALL and LC_MESSAGES take precedence over LANG, so they are cleared before each case.
        EXPECT_EQ(system_language_code(), c.code);
        Test_world world;
        EXPECT_EQ(world.engine().subsystem<Localization_settings>().selected_index(), c.selected);
    }
    ::setenv("LC_ALL", "uk_UA.UTF-8", 1);
    EXPECT_EQ(system_language_code(), "uk") << "LC_ALL comes first";
    ::unsetenv("LC_ALL");
}

}  // namespace

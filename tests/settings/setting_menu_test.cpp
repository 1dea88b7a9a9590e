/*
 * Checks that the settings panel, the store and the menu's event lists stay in step, and that the
 * locale list follows the selected locale and changes it. Starting the panel reads the store into
 * the controls; from then on a changed control runs a handler that saves the value, and the
 * sliders also notify listeners. Saved settings therefore go into the store before start(), and
 * recorded events are cleared after it where a test looks at later ones. The listener keeps events
 * as text in order of arrival, so a whole sequence can be compared at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/save_storehold.h"
#include "platform/localization/locales.h"
#include "settings/localization.h"
#include "settings/setting_menu.h"
#include "settings_panel.h"
#include "support/test_world.h"

using namespace platform;
using test_support::Panel_listener;
using test_support::Settings_panel;
using test_support::Test_world;
using F = Type_parameter_value_float;
using I = Type_parameter_value_int;
using B = Type_parameter_bool;
using Heard = std::vector<std::string>;

namespace {

class Setting_panel : public ::testing::Test {
  protected:
    // The listener is attached before any test calls start(), so the events raised while the panel
    // loads its values are recorded too.
    Setting_panel() : panel(world) {
        listener = &world.object("Listener").add_component<Panel_listener>();
        listener->listen_to(*panel.menu);
    }
    Test_world world;
    Settings_panel panel;
    Panel_listener* listener = nullptr;
};

TEST_F(Setting_panel, AnEmptyStoreShowsTheDefaultsAndTheChangedControlsSaveThem) {
    panel.start();
    EXPECT_FLOAT_EQ(panel.effects->value(), 1);
    EXPECT_FLOAT_EQ(panel.music->value(), 1);
    EXPECT_EQ(panel.language->value(), 1);
    EXPECT_TRUE(panel.alert->is_on());
    EXPECT_TRUE(panel.vibration->is_on());
    // The sliders and the list moved from their construction values: their handlers ran.
    EXPECT_EQ(listener->heard, (Heard{"effects 1", "music 1", "language 1"}));
    // The read returns -1 for a missing key, so a 1 here shows that the value was written and not
    // merely defaulted.
    EXPECT_FLOAT_EQ(world.store().get_float("Sound_effect", -1), 1);
    EXPECT_EQ(world.store().get_int("Language", -1), 1);
    EXPECT_FALSE(world.store().has_key("Alert_bool")) << "the switches were already on";
}

TEST_F(Setting_panel, SavedSettingsAreShown) {
    // The values differ from the defaults, and the two volumes from each other, so a control that
    // kept its default or read the other volume's key would be noticed.
    Save_Storehold::Save_parameter(F::Sound_effect, 0.3f);
    Save_Storehold::Save_parameter(F::Sound_music, 0.6f);
    Save_Storehold::Save_parameter(I::Language, 3);
    Save_Storehold::Save_parameter(B::Alert_bool, false);
    Save_Storehold::Save_parameter(B::Vibration_bool, false);
    panel.start();
    EXPECT_FLOAT_EQ(panel.effects->value(), 0.3f);
    EXPECT_FLOAT_EQ(panel.music->value(), 0.6f);
    EXPECT_EQ(panel.language->value(), 3);
    EXPECT_FALSE(panel.alert->is_on());
    EXPECT_FALSE(panel.vibration->is_on());
}

// Each switch reads its own key, and only a stored 1 shows it on (a missing key is on too).
TEST(Setting_switches, EachShowsItsOwnStoredFlag) {
    struct Case {
        std::int32_t alert, vibration;
        bool alert_on, vibration_on;
    };
    // 2 and -1 are neither 0 nor 1, and both must show the switch off. The flags are written to
    // the store as plain integers because the typed save is given a bool, which could not hold
    // these values.
    for (const Case& c :
         {Case{0, 1, false, true}, Case{1, 0, true, false}, Case{2, -1, false, false}}) {
        SCOPED_TRACE(::testing::Message() << "alert " << c.alert << ", vibration " << c.vibration);
        Test_world world;
        Settings_panel panel(world);
        world.store().set_int("Alert_bool", c.alert);
        world.store().set_int("Vibration_bool", c.vibration);
        panel.start();
        EXPECT_EQ(panel.alert->is_on(), c.alert_on);
        EXPECT_EQ(panel.vibration->is_on(), c.vibration_on);
    }
}

TEST_F(Setting_panel, AMovedSliderIsSavedAtOnceAndEveryListenerHearsItOnce) {
    auto& second = world.object("Second").add_component<Panel_listener>();
    panel.menu->Effect_sound_d.add(&second, &Panel_listener::effects);
    panel.start();
    // Starting the panel moved the slider to 1 and both listeners heard it, so their records are
    // emptied before the move under test.
    listener->heard.clear();
    second.heard.clear();

    panel.effects->set_value(0.25f);
    EXPECT_EQ(listener->heard, (Heard{"effects 0.25"}));
    EXPECT_EQ(second.heard, (Heard{"effects 0.25"}));
    EXPECT_FLOAT_EQ(world.reopen_store().get_float("Sound_effect", -1), 0.25f) << "on disk";
}

TEST_F(Setting_panel, SwitchesAreSavedAndRaiseNothing) {
    panel.start();
    listener->heard.clear();
    // One switch is changed by a click and the other by a direct set; both ways have to save.
    panel.alert->click();
    panel.vibration->set_is_on(false);
    EXPECT_TRUE(listener->heard.empty());
    EXPECT_EQ(world.reopen_store().get_int("Alert_bool", -1), 0);
    EXPECT_EQ(world.store().get_int("Vibration_bool", -1), 0);
}

TEST_F(Setting_panel, ResetRestoresVolumesAndSwitchesButNotTheLanguage) {
    Save_Storehold::Save_parameter(F::Sound_effect, 0.2f);
    Save_Storehold::Save_parameter(F::Sound_music, 0.4f);
    Save_Storehold::Save_parameter(I::Language, 3);
    Save_Storehold::Save_parameter(B::Alert_bool, false);
    Save_Storehold::Save_parameter(B::Vibration_bool, false);
    panel.start();
    listener->heard.clear();
    // What the controls show when the reset list is raised.
    std::string shown;
    auto& spy = world.object("Spy").add_component<Panel_listener>();
    // The reset list is raised last, so the spy must find the controls already back at their
    // defaults.
    panel.menu->Reset_d.add(spy, [&] {
        shown = std::to_string(panel.effects->value()) + " " +
                std::to_string(panel.music->value()) + " " + std::to_string(panel.alert->is_on()) +
                std::to_string(panel.vibration->is_on());
    });

    panel.menu->Reset_setting();
    // The lists raised by the reset itself, then by the sliders it moved back to 1.
    EXPECT_EQ(listener->heard, (Heard{"effects 1", "music 1", "effects 1", "music 1", "reset"}));
    // std::to_string gives a float six decimals and a true flag as 1; the two flags are joined
    // without a space.
    EXPECT_EQ(shown, "1.000000 1.000000 11");
    struct Row {
        const char* key;
        float value;
    };
    const Row rows[] = {{"Sound_effect", 1},
                        {"Sound_music", 1},
                        {"Alert_bool", 1},
                        {"Vibration_bool", 1},
                        {"Language", 3}};
    Settings_store& store = world.reopen_store();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key);
        // Keys beginning with S are read as floats and the others as integers, so a new row has to
        // fit that split.
        EXPECT_FLOAT_EQ(r.key[0] == 'S' ? store.get_float(r.key, -1)
                                        : static_cast<float>(store.get_int(r.key, -1)),
                        r.value);
    }
    EXPECT_EQ(panel.language->value(), 3);
}

TEST_F(Setting_panel, ClearSaveErasesEverythingAndZeroesTheMoneyOfLevelsOneTo99) {
    panel.start();
    Save_Storehold::Save_parameter(F::Sound_effect, 0.3f);
    // Moves the slider to the saved value without running its handler, which gives the clear a
    // control that differs from the default.
    panel.effects->set_value_without_notify(0.3f);
    panel.alert->set_is_on(false);
    Save_Storehold::Save_parameter(I::Money_value, 5, 1234);
    // Level 100 lies just past the range that is zeroed, so its 77 is erased and the read falls
    // back to 1.
    Save_Storehold::Save_parameter(I::Money_value, 100, 77);
    Save_Storehold::Save_parameter(I::Power_lvl, 2, 4);
    Save_Storehold::Save_parameter(I::Language, 2);
    world.store().set_string("Jump_key", "Space");
    listener->heard.clear();

    panel.menu->Clear_save();
    world.reopen_store();
    // A zeroed level holds a stored 0, while a level without a key reads as 1, so this tells
    // zeroing from erasing.
    for (int level = 1; level <= 99; ++level)
        ASSERT_EQ(Save_Storehold::Know_parameter(I::Money_value, level), 0) << level;
    struct Row {
        const char* what;
        float read;
        float expected;
    };
    const Row rows[] = {
        {"money of level 100", float(Save_Storehold::Know_parameter(I::Money_value, 100)), 1},
        {"power of level 2", float(Save_Storehold::Know_parameter(I::Power_lvl, 2)), 1},
        {"effects volume", Save_Storehold::Know_parameter(F::Sound_effect), 1},
        {"language", float(Save_Storehold::Know_parameter(I::Language)), 1},
        {"alert", float(Save_Storehold::Know_parameter(B::Alert_bool)), 1},
    };
    for (const Row& r : rows) EXPECT_FLOAT_EQ(r.read, r.expected) << r.what;
    EXPECT_FALSE(world.store().has_key("Jump_key"));
    // The 99 zeroed money values are all that may remain, so the count also catches any other key
    // that survived the clear.
    EXPECT_EQ(world.store().size(), 99u);
    EXPECT_FLOAT_EQ(panel.effects->value(), 0.3f) << "the controls keep the old values";
    EXPECT_FALSE(panel.alert->is_on());
    EXPECT_TRUE(listener->heard.empty());
}

// --- The locale list ----------------------------------------------------------------------

struct Locale_panel {
    explicit Locale_panel(Test_world& w) {
        // The object stays inactive while the list gets its options and listener and the test
        // selects a locale, so that Localization finds all of it in place when it is activated.
        auto& o = w.inactive_object("Locales");
        dropdown = &o.add_component<Dropdown>();
        dropdown->set_options({"English", "Russian", "Japanese", "Ukrainian"});
        localization = &o.add_component<Localization>();
        localization->Dropdown_script.reset(dropdown);
        dropdown->on_value_changed.add_listener(localization, &Localization::Change_localization);
        package = &w.engine().subsystem<Localization_settings>();
    }
    Dropdown* dropdown = nullptr;
    Localization* localization = nullptr;
    Localization_settings* package = nullptr;
};

TEST(Locale_list, ARussianSelectionShowsPositionOne) {
    struct Case {
        int selected;
        int shown;
    };
    // With index 3 selected the list shows 0, yet the package must stay at 3: showing a position
    // must not pass through the listener as a choice of locale 0.
    for (Case c : {Case{1, 1}, Case{0, 0}, Case{3, 0}}) {
        SCOPED_TRACE(c.selected);
        Test_world world;
        Locale_panel p(world);
        p.package->select(c.selected);
        p.dropdown->object().set_active(true);
        world.step_frames(1);
        EXPECT_EQ(p.dropdown->value(), c.shown);
        EXPECT_EQ(p.package->selected_index(), c.selected) << "showing it selects the same";
    }
}

TEST(Locale_list, ChoosingAnEntrySelectsThatLocale) {
    Test_world world;
    Locale_panel p(world);
    p.package->select(0);
    p.dropdown->object().set_active(true);
    world.step_frames(1);
    p.dropdown->set_value(2);
    EXPECT_EQ(p.package->selected_locale()->display_text(), "Japanese (ja)");
    // The handler is called directly here to give it positions that the list of four entries does
    // not have, one too high and one negative.
    p.localization->Change_localization(9);
    p.localization->Change_localization(-1);
    EXPECT_EQ(p.package->selected_index(), 2) << "outside the list: nothing changes";
}

}  // namespace

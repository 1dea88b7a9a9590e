/*
 * Drives the game's settings panel the way a player would and checks what it shows, what it plays
 * and what it stores. Each test calls load() first, which builds a scene from JSON text, steps it
 * until the menu exists and switches the window on. Tests then set scripted input and step frames,
 * because nothing reacts until frames run. Results are read from three places: the components in
 * the scene, the settings store of the test world, and the saved money values.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/save_storehold.h"
#include "game/game_types.h"
#include "platform/audio/audio_source.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "settings/setting_menu.h"
#include "support/asset_folder.h"
#include "support/test_world.h"

using namespace platform;
using test_support::shipped_assets;
using test_support::Test_world;

namespace {

// The shipped settings panel and "Audio" templates, placed as a menu scene places them, on a
// 1280 × 720 screen.
class Shipped_panel : public ::testing::Test {
  protected:
    // Returns void because the ASSERT macros can only leave a void function. It is not SetUp(), so
    // a test can put values into the store before the panel starts.
    void load() {
        world.engine().subsystem<Screen>().set_size(1280, 720);
        auto& scenes = world.engine().subsystem<Scene_manager>();
        ASSERT_TRUE(scenes.configure(game_registry(), Asset_paths(shipped_assets())).empty());
        auto read = scenes.loader()->read_scene_text(R"({ "name": "Menu_test", "objects": [
            { "template": "audio" },
            { "name": "Canvas", "components": [ { "type": "Canvas" } ],
              "children": [ { "template": "settings_panel" } ] } ] })",
                                                     "Menu_test.json");
        ASSERT_TRUE(read.ok()) << to_string(read.errors);
        scenes.loader()->build(world.engine(), *read.scene);
        // One frame runs before the menu is looked up through Instance(), and another after the
        // window is switched on, so the tests meet a panel that has already been updated.
        world.step_frames(1);
        menu = Setting_menu::Instance();
        ASSERT_TRUE(menu);
        at("Canvas/Settings_panel/Window").set_active(true);
        world.step_frames(1);
    }
    Scene_object& at(const std::string& path) {
        Scene_object* o = find_by_path(*world.engine().active_scene(), path);
        EXPECT_TRUE(o) << path;
        return *o;
    }
    Scene_object& frame_part(const std::string& name) {
        return at("Canvas/Settings_panel/Window/Frame/" + name);
    }
    // Script frames are absolute, so the tap is placed one past the current frame. The default of
    // three frames plays it and leaves time for its effects.
    void tap(const char* name, int frames = 3) {
        world.engine().subsystem<Input>().set_script(
            Input_script().tap(world.engine().time().frame + 1, name));
        world.step_frames(frames);
    }
    // Takes frames counted from now and shifts them to absolute ones: with the world at frame 10,
    // a click at 3 happens at 13. `frames` must reach the last event, or the checks run before it
    // has played.
    void script(Input_script s, int frames) {
        long long now = world.engine().time().frame;
        Input_script shifted;
        for (auto& e : s.entries()) shifted.add(now + e.frame, e.event);
        world.engine().subsystem<Input>().set_script(std::move(shifted));
        world.step_frames(frames);
    }
    Vec2 centre(Scene_object& o) {
        return *world.engine().subsystem<Ui_system>().screen_center_of(o);
    }
    Audio_source& music() { return *at("Audio/Music").get_component<Audio_source>(); }

    Test_world world;
    // Null until load() has found the menu; the scene's menu is only pointed at, not owned.
    Setting_menu* menu = nullptr;
};

TEST_F(Shipped_panel, ShowsTheSettingsAndTheMusicFollowsItsSlider) {
    load();
    EXPECT_FLOAT_EQ(frame_part("Effect_sound_slider").get_component<Slider>()->value(), 1);
    EXPECT_EQ(frame_part("Language_option/Caption").get_component<Ui_text>()->text, "English");
    EXPECT_EQ(frame_part("Title").get_component<Ui_text>()->text, "Settings");
    EXPECT_EQ(frame_part("Jump_key/Caption").get_component<Ui_text>()->text, "Space");
    EXPECT_TRUE(music().is_playing());
    EXPECT_FLOAT_EQ(music().volume(), 0.6f) << "the music's own volume at a setting of 1";

    // Pressed at a quarter of the music slider.
    Scene_object& slider = frame_part("Music_slider");
    // The middle of the slider stands for 0.5. A press 75 to its left reads 0.25, so the full
    // range spans 300 units.
    const Vec2 c = centre(slider);
    script(Input_script().click(1, {c.x - 75, c.y}), 3);
    EXPECT_FLOAT_EQ(world.store().get_float("Sound_music", -1), 0.25f);
    // The setting scales the music's own volume: 0.6 x 0.25 = 0.15.
    EXPECT_FLOAT_EQ(music().volume(), 0.15f);

    // The reset has to reach the stored value, the playing source and the slider itself, so all
    // three are checked.
    tap("Reset_button");
    EXPECT_FLOAT_EQ(world.store().get_float("Sound_music", -1), 1);
    EXPECT_FLOAT_EQ(music().volume(), 0.6f);
    EXPECT_FLOAT_EQ(slider.get_component<Slider>()->value(), 1);
}

TEST_F(Shipped_panel, ChoosingALanguageRetitlesThePanel) {
    load();
    Scene_object& list = frame_part("Language_option");
    // Measured from the dropdown's centre, 20 reaches the top of the list, 36 x 3 skips three rows
    // and 18 lands in the middle of the fourth, 146 below in all. The second click comes two
    // frames after the first, when the list is open.
    const Vec2 c = centre(list);
    // The list opens below the dropdown, rows of 36: Ukrainian is the fourth.
    script(Input_script().click(1, c).click(3, {c.x, c.y - 20 - 36 * 3 - 18}), 5);
    // Choices count from 0, so the fourth row is 3, in the dropdown and in the store alike.
    EXPECT_EQ(list.get_component<Dropdown>()->value(), 3);
    EXPECT_EQ(world.store().get_int("Language", -1), 3);
    EXPECT_EQ(frame_part("Title").get_component<Ui_text>()->text, "Налаштування");
    EXPECT_EQ(frame_part("Reset_button/Label").get_component<Ui_text>()->text,
              "Скинути налаштування");
}

TEST_F(Shipped_panel, SwitchesKeysHintsAndTheClearButtonWork) {
    load();
    tap("Alert_toggle");
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(world.store().get_int("Alert_bool", -1), 0);

    // The tap only puts the button into waiting; the next key pressed becomes the binding, and its
    // name is both shown and stored.
    tap("Jump_key");
    EXPECT_EQ(frame_part("Jump_key/Caption").get_component<Ui_text>()->text, "Press a key");
    script(Input_script().key_press(1, Key_code::K), 3);
    EXPECT_EQ(frame_part("Jump_key/Caption").get_component<Ui_text>()->text, "K");
    EXPECT_EQ(world.store().get_string("Jump_key"), "K");

    Scene_object& label = frame_part("Effects_label");
    // Only the pointer moves here: resting on the label, without a click, brings up the hint.
    script(Input_script().pointer_move(1, centre(label)), 2);
    Scene_object& box = at("Canvas/Settings_panel/Description_hint/Hint_up_left");
    EXPECT_TRUE(box.active_self());
    EXPECT_EQ(box.transform().find("Text")->object().get_component<Ui_text>()->text,
              "Loudness of shots, hits & buttons");

    // Erasing asks first: No keeps everything, Yes erases.
    Save_Storehold::Save_parameter(Type_parameter_value_int::Money_value, 4, 250);
    Scene_object& confirm = at("Canvas/Settings_panel/Window/Confirm");
    tap("Clear_button");
    EXPECT_TRUE(confirm.active_self());
    EXPECT_EQ(Save_Storehold::Know_parameter(Type_parameter_value_int::Money_value, 4), 250);
    // A tap that got through would turn the stored 0 back into 1, so an unchanged 0 shows that the
    // open question blocks the toggle.
    tap("Alert_toggle");
    EXPECT_EQ(world.store().get_int("Alert_bool", -1), 0) << "the question covers the panel";
    tap("No_button");
    EXPECT_FALSE(confirm.active_self());
    EXPECT_EQ(Save_Storehold::Know_parameter(Type_parameter_value_int::Money_value, 4), 250);
    // The key binding stands for the settings and the money for the saved progress. Both must
    // survive No, and both must be gone after Yes.
    EXPECT_TRUE(world.store().has_key("Jump_key"));
    tap("Clear_button");
    tap("Yes_button");
    EXPECT_FALSE(confirm.active_self());
    EXPECT_EQ(Save_Storehold::Know_parameter(Type_parameter_value_int::Money_value, 4), 0);
    EXPECT_FALSE(world.store().has_key("Jump_key"));
}

}  // namespace

namespace {

TEST_F(Shipped_panel, TheGhostSwitchShowsAndSavesTheSetting) {
    // Stored before load(), so the switch has a saved value to show when the panel starts.
    world.store().set_int("Ghost_bool", 0);
    load();
    Toggle& ghost = *frame_part("Ghost_toggle").get_component<Toggle>();
    EXPECT_FALSE(ghost.is_on()) << "the saved setting";
    tap("Ghost_toggle");
    EXPECT_TRUE(ghost.is_on());
    EXPECT_EQ(world.store().get_int("Ghost_bool", -1), 1);
    // The second tap checks the way back, so that switching off is saved as well as switching on.
    tap("Ghost_toggle");
    EXPECT_EQ(world.store().get_int("Ghost_bool", -1), 0);
}

}  // namespace

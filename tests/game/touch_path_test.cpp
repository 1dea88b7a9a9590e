/*
 * Plays one long journey through the shipped game in a simulated world, once for each listed
 * language and screen shape. Input scripts press what is shown, the frames are stepped, and scene
 * names, visible panels, stored values and label texts are then checked. The expected texts come
 * from the shipped language files rather than from literals here. The legs of the journey share
 * one world and one save store, so each starts from the scene and settings that the previous leg
 * left, and their order matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/game_administrator.h"
#include "core/save_storehold.h"
#include "game/autoplay.h"
#include "game/game_types.h"
#include "hud/end_game_ui.h"
#include "hud/interface_administrator.h"
#include "launch/player_control.h"
#include "platform/assets/streaming_assets.h"
#include "platform/assets/xml_document.h"
#include "platform/input/input.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/screen.h"
#include "platform/scene/build_list.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "scenes/load_scene.h"
#include "support/asset_folder.h"
#include "support/test_world.h"

using namespace platform;
using test_support::shipped_assets;
using test_support::Test_world;

namespace touch_path_test {

// The position in this list is the language number kept in the save store, so the order must match
// the game's. The code is also the stem of the language file and the first part of a test's name.
const char* const k_codes[] = {"Ru", "Eng", "Jap", "Ukr"};

// One text of a shipped language file.
std::string language_text(const std::string& folder, int language, const std::string& section,
                          const std::string& name) {
    // With folder "Settings" and language 1 this is StreamingAssets/Languages/Settings/Eng.xml
    // under the assets.
    const auto file = shipped_assets() / "StreamingAssets" / "Languages" / folder /
                      (std::string(k_codes[language]) + ".xml");
    std::string error;
    auto text = read_text_file(file, &error);
    // A failed lookup returns a bracketed message instead of a text, so the caller's comparison
    // fails and its output tells which file or entry was at fault.
    if (!text) return "(no file " + file.string() + ")";
    auto parsed = Xml_document::parse(*text, file.string());
    if (!parsed) return "(broken " + file.string() + ")";
    // Texts are attributes of a section under Root: section "Menu" and name "Play" read the
    // attribute Play of Root's child Menu.
    auto value = parsed.document->child("Root").child(section).attribute(name);
    return value ? std::string(*value) : "(no " + section + "." + name + ")";
}

// One run of the journey: the language as an index into k_codes, 0 to 3, and the screen's size in
// pixels.
struct Case {
    int language;
    int width, height;
};

// Case{1, 720, 1280} becomes "Eng_720x1280". GoogleTest wants these names unique and made of
// letters, digits and underscores.
std::string case_name(const ::testing::TestParamInfo<Case>& info) {
    return std::string(k_codes[info.param.language]) + "_" + std::to_string(info.param.width) +
           "x" + std::to_string(info.param.height);
}

// The shipped build played by a finger alone: taps on what the screen shows, drags on the
// joystick, never a key.
class Touch_path : public ::testing::TestWithParam<Case> {
  protected:
    // The seed, screen size and language are set before a scene is loaded, so the first scene
    // already starts with them. A fatal failure here keeps the test body from running.
    void SetUp() override {
        world.engine().random().set_seed(1);
        world.engine().subsystem<Screen>().set_size(GetParam().width, GetParam().height);
        Save_Storehold::Save_parameter(Type_parameter_value_int::Language, GetParam().language);
        ASSERT_TRUE(scenes().configure(game_registry(), Asset_paths(shipped_assets())).empty());
    }
    Scene_manager& scenes() { return world.engine().subsystem<Scene_manager>(); }
    std::string active() {
        Scene* s = world.engine().active_scene();
        return s ? s->name() : "";
    }
    // Frames as a headless run steps them: a background scene read is ready in the next frame.
    void step(int frames = 1) {
        // Frames go one at a time because the wait for background work has to follow each of them;
        // one call for all the frames would leave scene reads to finish at their own pace.
        for (int i = 0; i < frames; ++i) {
            world.step_frames(1);
            scenes().wait_for_background_work();
        }
    }
    bool wait_for(const std::string& scene, float seconds = 6) {
        // Sixty frames count as a second, so the default limit is 360 frames. When a level
        // restarts itself the name matches already and the loop ends at once; the frames stepped
        // below are then all the time the reload gets, and the caller needs another sign that it
        // happened.
        for (int i = 0; i < seconds * 60 && active() != scene; ++i) step();
        step(70);  // past the new scene's fade from black
        return active() == scene;
    }
    // Searches the active scene by path and also finds hidden objects, which is why shown() checks
    // the state separately. There must be an active scene.
    Scene_object* at(const std::string& path) {
        return find_by_path(*world.engine().active_scene(), path);
    }
    std::string text_at(const std::string& path) {
        Scene_object* o = at(path);
        Ui_text* t = o ? o->get_component<Ui_text>() : nullptr;
        // The message in place of a missing text cannot be mistaken for a label and names the path
        // in the failure output.
        return t ? t->text : "(no text at " + path + ")";
    }
    // A finger presses the shown object's middle and lifts one frame later.
    void tap(const std::string& name) {
        // A fatal assertion leaves only this helper, not the test that called it, so callers
        // confirm a tap's effect with checks of their own.
        Scene_object* o = world.engine().find_object(name);
        ASSERT_NE(o, nullptr) << name << " is not shown";
        auto where = world.engine().subsystem<Ui_system>().screen_center_of(*o);
        ASSERT_TRUE(where) << name << " has no rectangle on a canvas";
        const long long now = world.engine().time().frame;
        // Script frames are absolute, so they are counted from the engine's current frame. The
        // three steps below cover the press, the lift and one frame more for the interface to
        // react.
        world.engine().subsystem<Input>().set_script(
            Input_script().pointer_down(now + 1, *where, k_finger).pointer_up(now + 2, *where,
                                                                              k_finger));
        step(3);
    }
    // Plays the level's run to its tally with the autoplay's finger; the outcome.
    std::string play_run(float aim, bool steer) {
        // before_frame() has to run ahead of each step so that the player can act on the coming
        // frame. The loop ends only when the player reports that it is done.
        Autoplay player(world.engine(), {aim, steer, 120});
        while (!player.done()) {
            player.before_frame();
            step();
        }
        return player.figures().outcome;
    }
    // A missing object counts as not shown, and so does one whose own flag is set but whose parent
    // is hidden.
    bool shown(const std::string& path) {
        Scene_object* o = at(path);
        return o && o->active_in_hierarchy();
    }

    // The press and the lift must carry the same pointer id to count as one touch.
    static constexpr int k_finger = 5;
    Test_world world;
};

// This is one test rather than several because later legs need what earlier ones leave behind: the
// erase, for instance, needs saved money and a rebound key to remove.
TEST_P(Touch_path, FromTheFirstSceneThroughLevelsMenusSettingsAndCredits) {
    const int lang = GetParam().language;
    // Bound to the starting language, so it holds only until the settings leg switches languages;
    // from there on language_text is called with an explicit number.
    auto text = [&](const char* folder, const char* section, const char* name) {
        return language_text(folder, lang, section, name);
    };

    // The first start: the intro, skipped by a tap, then the main menu in the player's language.
    ASSERT_TRUE(scenes().load_scene_now(0));
    // The intro must still be running after the extra frames that wait_for steps, or there would
    // be nothing left to skip.
    ASSERT_TRUE(wait_for("Intro", 1));
    tap("Skip_button");
    ASSERT_TRUE(wait_for("Main_menu"));
    EXPECT_EQ(text_at("Canvas/Play_button/Label"), text("Main_menu", "Menu", "Play"));

    // The level list: a second page points the play button at Level_2, back to Level_1.
    tap("Play_button");
    ASSERT_TRUE(wait_for("Menu"));
    EXPECT_EQ(text_at("Canvas/Title"), text("Main_menu", "Menu", "Choose_level"));
    // Turning a page changes the scene number inside this same component, so one pointer serves
    // both checks. It belongs to the Menu scene and is not used once that scene is left.
    auto* play = at("Canvas/Play_level_button")->get_component<Load_scene>();
    const int level_1 = scenes().build_list().index_of("Level_1");
    tap("Next_button");
    EXPECT_TRUE(shown("Canvas/Pages/Page_2"));
    EXPECT_FALSE(shown("Canvas/Pages/Page_1"));
    EXPECT_EQ(play->Scene_number, scenes().build_list().index_of("Level_2"));
    tap("Previous_button");
    EXPECT_EQ(play->Scene_number, level_1);
    tap("Play_level_button");
    ASSERT_TRUE(wait_for("Level_1"));
    EXPECT_EQ(text_at("Hud/Aim/Fire_button/Label"), text("Level", "HUD", "Fire"));

    // A loss, its tally shown while it counts, and a restart from the lose canvas.
    EXPECT_EQ(play_run(0.95f, false), "lose");
    step(60);
    ASSERT_TRUE(shown("Lose_canvas"));
    EXPECT_TRUE(shown("Results_panel"));
    EXPECT_EQ(text_at("Lose_canvas/Panel/Heading"), text("Level", "Results", "Out_of_steam"));
    // The expected sum is read from the live end screen, so the check does not depend on how much
    // this run earned.
    EXPECT_EQ(text_at("Results_panel/Panel/Results/Total_money/Value"),
              std::to_string(End_game_UI::Instance()->Total_money));
    // The scene is called Level_1 before and after the restart, so the name proves nothing. This
    // reference turns false once the old administrator is gone, which shows that the level really
    // was replaced.
    Ref<Game_administrator> lost(Game_administrator::Instance());
    tap("Restart_button");
    ASSERT_TRUE(wait_for("Level_1"));
    EXPECT_FALSE(lost) << "the level was loaded again";

    // A win (a player tries again until one comes), then the next level from the win canvas.
    int tries = 1;
    // The count starts at one and grows after each loss: a win with the first aim leaves 1, a win
    // with the sixth leaves 6, and six losses leave 7, which the assertion after the loop rejects.
    for (float aim : {0.0f, 0.1f, -0.1f, 0.2f, -0.2f, 0.05f}) {
        if (play_run(aim, true) == "win") break;
        step(60);
        tap("Restart_button");
        ASSERT_TRUE(wait_for("Level_1"));
        ++tries;
    }
    ASSERT_LE(tries, 6) << "no win in six tries";
    step(150);
    ASSERT_TRUE(shown("Win_canvas"));
    EXPECT_EQ(text_at("Win_canvas/Panel/Heading"), text("Level", "Results", "Level_completed"));
    tap("Next_level_button");
    ASSERT_TRUE(wait_for("Level_2"));

    // The game menu stands the flying figure still and lets it fly on where it was.
    tap("Fire_button");
    // The launch does not come at once after the tap, so up to 120 frames are allowed for an
    // active flight control to appear; the 30 after that let the figure get under way.
    for (int i = 0; i < 120 && !world.engine().find_active<Player_control>(); ++i) step();
    step(30);
    auto* flight = world.engine().find_active<Player_control>();
    ASSERT_TRUE(flight && flight->Body) << "the figure was launched";
    tap("Menu_button");
    ASSERT_TRUE(Interface_administrator::Instance()->Game_menu_bool);
    EXPECT_EQ(text_at("Game_menu/Menu_canvas/Title"), text("Level", "Game_menu", "Paused"));
    // Read after the menu has opened. The comparison below is exact, so even a slight drift during
    // the 60 frames fails it.
    const Vec3 held = flight->Body->transform().position();
    step(60);
    EXPECT_EQ(flight->Body->transform().position(), held) << "the figure stands still";
    // Standing still must come from the pause and not from the run having ended.
    EXPECT_FALSE(Game_administrator::Instance()->End_game_bool);
    tap("Resume_button");
    step(10);
    EXPECT_NE(flight->Body->transform().position(), held) << "and flies on";
    tap("Menu_button");
    tap("Main_menu_button");
    ASSERT_TRUE(wait_for("Main_menu"));

    // Settings: a key rebound by a pointer's button, another language, an erase asked first.
    tap("Settings_button");
    ASSERT_TRUE(shown("Settings_canvas/Settings/Window"));
    tap("Fire_key");
    EXPECT_EQ(text_at("Settings_canvas/Settings/Window/Frame/Fire_key/Caption"),
              language_text("Settings", lang, "Keys", "Wait"));
    const long long now = world.engine().time().frame;
    // tap() would press an object's middle with the finger, so the script is written out here to
    // send the mouse pointer's right button, which is stored as "Mouse1".
    world.engine().subsystem<Input>().set_script(
        Input_script()
            .add(now + 1, Input_event::of_pointer(Input_event::Type::pointer_down, {5, 5},
                                                  k_mouse_pointer_id, Pointer_button::right))
            .add(now + 2, Input_event::of_pointer(Input_event::Type::pointer_up, {5, 5},
                                                  k_mouse_pointer_id, Pointer_button::right)));
    step(3);
    EXPECT_EQ(world.store().get_string("Fire_key"), "Mouse1");
    EXPECT_EQ(text_at("Settings_canvas/Settings/Window/Frame/Fire_key/Caption"),
              language_text("Settings", lang, "Keys", "Mouse1"));
    // Wraps round the four languages: from 1 to 2, and from 3 back to 0. The choice therefore
    // always differs from the starting language.
    const int next = (lang + 1) % 4;
    tap("Language_option");
    tap("Item_" + std::to_string(next));
    EXPECT_EQ(Save_Storehold::Know_parameter(Type_parameter_value_int::Language), next);
    EXPECT_EQ(text_at("Settings_canvas/Settings/Window/Frame/Title"),
              language_text("Settings", next, "Settings", "Title"));
    step(1);
    EXPECT_EQ(text_at("Settings_canvas/Settings/Window/Frame/Fire_key/Caption"),
              language_text("Settings", next, "Keys", "Mouse1"))
        << "the key's caption follows the language";
    EXPECT_EQ(text_at("Canvas/Play_button/Label"), language_text("Main_menu", next, "Menu", "Play"))
        << "the texts behind the panel switch at once";
    // If the value were already 0, the check after the Yes button would pass without anything
    // having been erased.
    ASSERT_GT(Save_Storehold::Know_parameter(Type_parameter_value_int::Money_value, 1), 1);
    tap("Clear_button");
    ASSERT_TRUE(shown("Settings_canvas/Settings/Window/Confirm"));
    tap("No_button");
    EXPECT_GT(Save_Storehold::Know_parameter(Type_parameter_value_int::Money_value, 1), 1);
    tap("Clear_button");
    tap("Yes_button");
    EXPECT_EQ(Save_Storehold::Know_parameter(Type_parameter_value_int::Money_value, 1), 0);
    // The binding must be gone from the store, not merely overwritten with another value.
    EXPECT_FALSE(world.store().has_key("Fire_key"));
    tap("Close_settings_button");
    EXPECT_FALSE(shown("Settings_canvas/Settings/Window"));

    // Credits, in English: erasing the settings took the language back to its default.
    tap("Credits_button");
    ASSERT_TRUE(shown("Credits_panel"));
    // Index 1 is English whatever language the case began with; neither lang nor next applies
    // after the erase.
    EXPECT_EQ(text_at("Credits_panel/Credits_menu/Programmer/Heading"),
              language_text("Credits", 1, "Credits", "Programmer"));
    tap("Close_credits_button");
    EXPECT_FALSE(shown("Credits_panel"));
}

// Four languages in two orientations give eight runs, each with a fixture and world of its own, so
// nothing saved in one reaches another.
INSTANTIATE_TEST_SUITE_P(EveryLanguageInPortraitAndLandscape, Touch_path,
                         ::testing::Values(Case{0, 720, 1280}, Case{0, 1280, 720},
                                           Case{1, 720, 1280}, Case{1, 1280, 720},
                                           Case{2, 720, 1280}, Case{2, 1280, 720},
                                           Case{3, 720, 1280}, Case{3, 1280, 720}),
                         case_name);

}  // namespace touch_path_test

/*
 * Drives the in-game menu headless in a four-scene build and checks when it opens and closes, what
 * it does to the pointer and how it leaves a level. The fixture writes two levels over plain
 * scenes, and play() loads one and picks up its live menu and interface objects. The tests then
 * send the exit key through scripted frames or call the menu's methods directly, and step the
 * world by known times to look at it before and after the fade loads the next scene.
 */
#include <gtest/gtest.h>

#include "flow_fixture.h"
#include "hud/interface_administrator.h"
#include "platform/app/application.h"
#include "platform/base/log.h"
#include "platform/input/cursor.h"
#include "scenes/fon_black_loading.h"
#include "scenes/game_menu.h"

using namespace platform;
using flow_test::Flow_world;

namespace {

// A level with the game state, the in-game interface, the game menu with two tab panels and a
// fade of speed 2; two such levels at build indices 2 and 3.
std::string level_scene(const std::string& name) {
    // Menu_canvas and both tabs start inactive, so a level begins with its menu closed. The ref
    // paths repeat the object names, as does tab(), so a rename has to be made in all of them.
    return R"({"name": ")" + name + R"(", "objects": [
      {"name": "Game", "components": [{"type": "Game_administrator"}]},
      {"name": "Hud", "components": [{"type": "Canvas"}, {"type": "Interface_administrator",
        "Game_menu_canvas": {"ref": "Game_menu/Menu_canvas"}}]},
      {"name": "Game_menu", "components": [{"type": "GameMenu", "Bookmark": [
          {"ref": "Game_menu/Menu_canvas/Tab_a"}, {"ref": "Game_menu/Menu_canvas/Tab_b"}]}],
        "children": [{"name": "Menu_canvas", "active": false, "children": [
          {"name": "Tab_a", "active": false}, {"name": "Tab_b", "active": false}]}]},
      {"name": "Fade", "components": [{"type": "Fon_black_loading", "Speed_blackout": 2}]}]})";
}

// Counts the game menu's shown and hidden events.
class Menu_events : public Behaviour {
  public:
    int shown = 0, hidden = 0;
    void Shown() { ++shown; }
    void Hidden() { ++hidden; }
};

class Game_menu : public ::testing::Test {
  protected:
    // Flow_world has already written a plain scene for all four names; the two levels are replaced
    // before configure() reads the build. The order of the names sets the build indices, from 0
    // for Main_menu to 3 for Level_b, which the tests below rely on.
    Game_menu() : flow({"Main_menu", "Menu", "Level_a", "Level_b"}) {
        flow.assets.write_scene("Level_a", level_scene("Level_a"));
        flow.assets.write_scene("Level_b", level_scene("Level_b"));
        flow.configure();
    }
    // Loads the level and lets its fade clear.
    void play(const char* level) {
        ASSERT_TRUE(flow.scenes().load_scene_now(level));
        // At speed 2 the fade takes about half a second, so 0.6 seconds is past its end.
        flow.world.step_seconds(0.6f);
        menu = GameMenu::Instance();
        ui = Interface_administrator::Instance();
        ASSERT_TRUE(menu && ui);
    }
    bool shown() { return ui->Game_menu_bool && ui->Game_menu_canvas->active_self(); }
    // The closed tabs are found although they are inactive. The result is dereferenced unchecked,
    // so the path must exist in the active scene.
    Scene_object& tab(const char* name) {
        return *find_by_path(*flow.world.engine().active_scene(),
                             std::string("Game_menu/Menu_canvas/") + name);
    }

    Flow_world flow;
    // Both are set by play() and point into the level it loaded, so they are valid until that
    // level is unloaded.
    GameMenu* menu = nullptr;
    Interface_administrator* ui = nullptr;
};

TEST_F(Game_menu, TheExitKeyClosesOpenTabPanelsBeforeTheMenu) {
    play("Level_a");
    auto& events = flow.world.object("Events").add_component<Menu_events>();
    menu->Shown_event.add_listener(&events, &Menu_events::Shown);
    menu->Hidden_event.add_listener(&events, &Menu_events::Hidden);
    EXPECT_EQ(menu->Exit_key, Key_code::Escape);
    flow.press(Key_code::Escape);
    EXPECT_TRUE(shown());
    EXPECT_EQ(events.shown, 1);
    tab("Tab_a").set_active(true);
    tab("Tab_b").set_active(true);
    flow.press(Key_code::Escape);
    EXPECT_TRUE(shown()) << "only the panels close";
    EXPECT_FALSE(tab("Tab_a").active_self());
    EXPECT_FALSE(tab("Tab_b").active_self());
    EXPECT_EQ(events.hidden, 0);
    flow.press(Key_code::Escape);
    EXPECT_FALSE(shown());
    EXPECT_EQ(events.shown, 1);
    EXPECT_EQ(events.hidden, 1);
    EXPECT_EQ(flow.active(), "Level_a");
}

TEST_F(Game_menu, ThePointerLockFollowsTheMenuOnlyWhenCursorActive) {
    struct Case {
        bool cursor_active;
        Cursor_lock_mode shown, hidden;
    };
    // The menu sets none or locked, so finding confined unchanged shows that it left the pointer
    // alone.
    const Case cases[] = {
        {false, Cursor_lock_mode::confined, Cursor_lock_mode::confined},
        {true, Cursor_lock_mode::none, Cursor_lock_mode::locked},
    };
    play("Level_a");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cursor_active);
        menu->Cursor_active = c.cursor_active;
        set_cursor_lock_mode(Cursor_lock_mode::confined);
        flow.press(Key_code::Escape);
        EXPECT_EQ(cursor_lock_mode(), c.shown);
        flow.press(Key_code::Escape);
        EXPECT_EQ(cursor_lock_mode(), c.hidden);
        set_cursor_lock_mode(Cursor_lock_mode::confined);
        flow.press(Key_code::Escape);
        menu->Continue();
        EXPECT_FALSE(shown());
        EXPECT_EQ(cursor_lock_mode(), c.hidden);
    }
    // The lock mode is set by a free function, outside the fixture's world, so it is put back for
    // the tests that follow.
    set_cursor_lock_mode(Cursor_lock_mode::none);
}

TEST_F(Game_menu, SceneChangesGoThroughTheFade) {
    struct Case {
        const char* trace;
        const char* level;
        std::function<void(GameMenu&)> op;
        const char* loaded;
        bool menu_stays;
    };
    // From Level_a at index 2 the next scene is index 3, Level_b; from Level_b it would be 4, past
    // the last, so the menu falls back to the main menu and logs it. Among these cases, just the
    // step to an existing next scene leaves the menu open during the fade.
    const Case cases[] = {
        {"main menu", "Level_a", [](GameMenu& m) { m.Load_main_menu(); }, "Main_menu", false},
        {"the level list", "Level_a", [](GameMenu& m) { m.Load_scene(); }, "Menu", false},
        {"by index", "Level_b", [](GameMenu& m) { m.Load_scene(2); }, "Level_a", false},
        {"by name", "Level_a", [](GameMenu& m) { m.Load_scene(std::string("Level_b")); }, "Level_b",
         false},
        {"the next scene", "Level_a", [](GameMenu& m) { m.Next_scene(); }, "Level_b", true},
        {"after the last scene", "Level_b", [](GameMenu& m) { m.Next_scene(); }, "Main_menu",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        play(c.level);
        flow.press(Key_code::Escape);
        Log_capture log;
        c.op(*menu);
        EXPECT_EQ(shown(), c.menu_stays);
        EXPECT_TRUE(Fon_black_loading::Instance()->Black_up);
        flow.world.step_seconds(0.4f);
        EXPECT_EQ(flow.active(), c.level) << "the fade is still darkening";
        EXPECT_EQ(shown(), c.menu_stays);
        // The steps add up to 0.6 seconds: 0.4 is short of the half second that the fade needs,
        // and the total is past it. shown() is not asked after this, since ui goes away with the
        // old level.
        flow.world.step_seconds(0.2f);
        EXPECT_EQ(flow.active(), c.loaded);
        EXPECT_EQ(log.count("Сцены закончились, возвращаемся в главное меню."),
                  std::string(c.trace) == "after the last scene" ? 1u : 0u);
    }
}

TEST_F(Game_menu, RestartReloadsTheLevelAtOnceWithoutAFade) {
    play("Level_b");
    // The level has the same name before and after a restart, so this reference is what tells them
    // apart: it turns false when the old menu is destroyed.
    Ref<GameMenu> old(menu);
    flow.press(Key_code::Escape);
    menu->Restart_scene();
    EXPECT_FALSE(menu->object().active_self());
    EXPECT_FALSE(Fon_black_loading::Instance()->Black_up);
    flow.world.step_frames(1);
    EXPECT_FALSE(old);
    EXPECT_EQ(flow.active(), "Level_b");
    EXPECT_EQ(flow.scenes().active_scene_build_index(), 3);
    ASSERT_NE(GameMenu::Instance(), nullptr);
    EXPECT_FALSE(Interface_administrator::Instance()->Game_menu_bool);
}

TEST_F(Game_menu, ExitGameAsksTheApplicationToQuit) {
    play("Level_a");
    menu->Exit_game();
    EXPECT_TRUE(flow.world.engine().subsystem<Application>().quit_requested());
}

// The app going to the background (focus lost, a phone's home button) pauses the level behind its
// menu and saves the store, wherever the player is; coming back leaves the menu as it is.
TEST_F(Game_menu, TheAppGoingAwayOpensTheMenuUnlessItIsOpenOrTheRunHasEnded) {
    struct Case {
        const char* where;
        bool menu_open, tab_open, run_ended;
        bool shown_after;
    };
    for (const Case& c : {Case{"playing", false, false, false, true},
                          Case{"in the menu, a tab open", true, true, false, true},
                          Case{"on the results", false, false, true, false}}) {
        SCOPED_TRACE(c.where);
        play("Level_a");
        if (c.menu_open) flow.press(Key_code::Escape);
        // A pause handled like the exit key would close this tab, so this case tells the two
        // apart.
        if (c.tab_open) tab("Tab_a").set_active(true);
        ui->End_bool = c.run_ended;
        auto& app = flow.world.engine().subsystem<Application>();
        // A change has to be pending here, or the check after the pause would pass without
        // anything being saved.
        flow.world.store().set_int("Unsaved_test_value", 1);

        app.set_paused(true);
        EXPECT_EQ(shown(), c.shown_after);
        EXPECT_EQ(tab("Tab_a").active_self(), c.tab_open) << "an open tab stays open";
        EXPECT_FALSE(flow.world.store().has_unsaved_changes()) << "saved as it went away";

        flow.world.store().set_int("Unsaved_test_value", 2);
        app.set_paused(false);
        EXPECT_EQ(shown(), c.shown_after) << "the player comes back to where the app left";
        EXPECT_TRUE(flow.world.store().has_unsaved_changes()) << "coming back saves nothing";
        ui->End_bool = false;
    }
}

}  // namespace

// The app's trips to the background as a phone (or a desktop) reports them, through the window's
// own event queue: the first level pauses behind its game menu, the store is saved, the player
// comes back to the menu, and a low-memory call drops the clips nothing plays.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/game_types.h"
#include "hud/interface_administrator.h"
#include "platform/app/application.h"
#include "platform/app/window.h"
#include "platform/audio/mixer.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/screen.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/settings_store.h"
#include "scenes/game_menu.h"
#include "support/asset_folder.h"
#include "support/test_world.h"

using namespace platform;
using test_support::Test_world;

namespace {

class App_lifecycle : public ::testing::Test {
  protected:
    void SetUp() override {
        Window_settings s;
        s.width = 640;
        s.height = 360;
        s.visible = false;
        s.allow_offscreen = true;
        s.stop_on_suspend = false;
        opened = Window::open(s);
        if (!opened.window) GTEST_SKIP() << "no window: " << opened.error;
        world = std::make_unique<Test_world>();
        Engine& engine = world->engine();
        engine.subsystem<Screen>().set_size(640, 360);
        std::string error;
        ASSERT_TRUE(engine.subsystem<Gl_renderer>().initialise(error)) << error;
        auto& scenes = engine.subsystem<Scene_manager>();
        ASSERT_TRUE(
            scenes.configure(game_registry(), Asset_paths(test_support::shipped_assets())).empty());
        ASSERT_TRUE(scenes.load_scene_now("Level_1"));
        world->step_frames(2);
        ui = Interface_administrator::Instance();
        ASSERT_NE(ui, nullptr);
        ASSERT_FALSE(ui->Game_menu_bool);
    }
    void TearDown() override { world.reset(); }

    Window& window() { return *opened.window; }
    Application& app() { return world->engine().subsystem<Application>(); }
    // The window reads what the system said, as at the top of a frame.
    void pump(std::vector<App_event> events) {
        for (App_event e : events) window().post(e);
        ASSERT_TRUE(window().pump(world->engine()));
    }

    Window_open_result opened;
    std::unique_ptr<Test_world> world;
    Interface_administrator* ui = nullptr;
};

TEST_F(App_lifecycle, LeavingPausesBehindTheMenuAndSavesAndComingBackShowsTheMenu) {
    struct Case {
        const char* what;
        std::vector<App_event> leave, back;
        bool background;  // nothing may be stepped or drawn meanwhile
    } cases[] = {
        {"a phone's background",
         {App_event::will_enter_background, App_event::did_enter_background},
         {App_event::will_enter_foreground, App_event::did_enter_foreground},
         true},
        {"the window's focus", {App_event::focus_lost}, {App_event::focus_gained}, false},
        // Continued at once in this test; the process would stop in between.
        {"a terminal's suspend", {App_event::suspend}, {}, false},
    };
    int value = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world->store().set_int("Unsaved_test_value", ++value);
        ASSERT_TRUE(world->store().has_unsaved_changes());

        pump(c.leave);
        EXPECT_TRUE(ui->Game_menu_bool) << "the level pauses behind its menu";
        EXPECT_TRUE(ui->Game_menu_canvas->active_self());
        EXPECT_FALSE(world->store().has_unsaved_changes()) << "the store was saved";
        EXPECT_EQ(window().in_background(), c.background);
        EXPECT_EQ(app().paused(), c.leave != std::vector{App_event::suspend});

        pump(c.back);
        EXPECT_FALSE(app().paused());
        EXPECT_FALSE(window().in_background());
        EXPECT_TRUE(ui->Game_menu_bool) << "the player comes back to the menu";

        EXPECT_EQ(world->reopen_store().get_int("Unsaved_test_value"), value) << "nothing lost";
        GameMenu::Instance()->Continue();
        ASSERT_FALSE(ui->Game_menu_bool);
    }
}

// A phone may give no time after these events (iOS suspends the app as soon as its call returns):
// the event watch pauses and saves as the event is sent, before any pump reads the queue.
TEST_F(App_lifecycle, TheBackgroundAndTheEndSaveAsTheEventIsSentBeforeAnyPump) {
    pump({});  // the window knows the engine from its first frame
    for (App_event e : {App_event::will_enter_background, App_event::did_enter_background}) {
        SCOPED_TRACE(static_cast<int>(e));
        world->store().set_int("Unsaved_test_value", static_cast<int>(e) + 10);
        window().post(e);
        EXPECT_FALSE(world->store().has_unsaved_changes()) << "saved at once";
        EXPECT_TRUE(app().paused());
        EXPECT_TRUE(ui->Game_menu_bool) << "the level paused behind its menu at once";
        pump({App_event::will_enter_foreground, App_event::did_enter_foreground});
        EXPECT_FALSE(app().paused());
        GameMenu::Instance()->Continue();
    }

    world->store().set_int("Unsaved_test_value", 99);
    window().post(App_event::terminating);
    EXPECT_FALSE(world->store().has_unsaved_changes()) << "saved as the system ends the app";
    EXPECT_EQ(world->reopen_store().get_int("Unsaved_test_value"), 99);
    EXPECT_FALSE(window().pump(world->engine())) << "the app ends";
}

// Android drops the OpenGL context in the background: a new one is made and the renderer makes its
// textures, buffers, programs and targets again, and draws the same frame as before.
TEST_F(App_lifecycle, AfterTheContextIsLostAndMadeAgainTheRendererDrawsTheSameFrame) {
    Gl_renderer& renderer = world->engine().subsystem<Gl_renderer>();
    renderer.draw();
    const Rgba_image before = renderer.read_frame();
    ASSERT_FALSE(before.empty());

    pump({App_event::context_lost});
    ASSERT_TRUE(window().take_context_lost());
    EXPECT_FALSE(window().take_context_lost()) << "told once";
    std::string error;
    ASSERT_TRUE(window().recreate_context(error)) << error;
    ASSERT_TRUE(renderer.context_recreated(error)) << error;
    renderer.draw();
    const Rgba_image after = renderer.read_frame();
    ASSERT_EQ(after.width(), before.width());
    ASSERT_EQ(after.height(), before.height());
    EXPECT_EQ(std::memcmp(after.data(), before.data(), before.pixels().size() * 4), 0)
        << "the same picture from the new objects";
    world->step_frames(2);
    EXPECT_FALSE(renderer.read_frame().empty()) << "and frames go on";
}

TEST_F(App_lifecycle, AFocusReturnDuringTheBackgroundDoesNotResume) {
    pump({App_event::will_enter_background, App_event::focus_gained});
    EXPECT_TRUE(app().paused());
    EXPECT_TRUE(window().in_background());
    pump({App_event::did_enter_foreground});
    EXPECT_FALSE(app().paused());
}

TEST_F(App_lifecycle, LowMemoryDropsTheClipsNothingHolds) {
    Mixer& mixer = world->engine().subsystem<Mixer>();
    std::shared_ptr<const Audio_clip> held = mixer.clip("coin");
    ASSERT_NE(held, nullptr);
    // The combat level's: no source of this level holds it. (Not "hover": the level's menus
    // light up with it.)
    mixer.clip("gunshot");
    mixer.clip("no_such_clip");
    const std::size_t before = mixer.cached_clips();
    ASSERT_GE(before, 3u);
    pump({App_event::low_memory});
    EXPECT_EQ(mixer.clip("coin"), held) << "a clip in use stays";
    // Every clip the level's sources hold stays too; "gunshot" and the failure go.
    EXPECT_LE(mixer.cached_clips(), before - 2);
    EXPECT_FALSE(app().paused());
    // Sprites and clips come back when next used: the frame still draws.
    world->step_frames(1);
    EXPECT_FALSE(world->engine().subsystem<Gl_renderer>().read_frame().empty());
}

}  // namespace

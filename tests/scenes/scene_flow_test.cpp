#include <gtest/gtest.h>

#include <cctype>
#include <sstream>

#include "flow_fixture.h"
#include "core/level_progress.h"
#include "game/game_types.h"
#include "hud/interface_administrator.h"
#include "commands/app_commands.h"
#include "platform/app/app_version.h"
#include "platform/app/application.h"
#include "platform/base/log.h"
#include "platform/assets/json_file.h"
#include "platform/input/cursor.h"
#include "platform/render/screen.h"
#include "platform/scene/scene_loader.h"
#include "platform/store/settings_store.h"
#include "platform/ui/ui_text.h"
#include "platform/video/video_player.h"
#include "scenes/game_menu.h"
#include "scenes/load_scene.h"
#include "scenes/play_video.h"
#include "support/temp_dir.h"

using namespace platform;
using test_support::shipped_assets;

namespace {

// The shipped build, played headless with taps on its buttons.
class Scene_flow : public ::testing::Test {
  protected:
    Scene_flow() {
        flow.world.engine().subsystem<Screen>().set_size(1280, 720);
        auto errors = flow.scenes().configure(game_registry(), Asset_paths(shipped_assets()));
        EXPECT_TRUE(errors.empty());
        level_1 = flow.scenes().build_list().index_of("Level_1");
    }
    // Steps long enough for a fade of the shipped speed to finish.
    void fade() { flow.world.step_seconds(0.8f); }
    // Lets the loading scene finish its background load; true once `scene` is shown.
    bool through_loading(const char* scene) {
        for (int i = 0; i < 10 && flow.active() == "Loading"; ++i) {
            flow.scenes().wait_for_background_work();
            flow.world.step_frames(1);
        }
        return flow.active() == scene;
    }
    // From the main menu through the level list into the first level.
    void into_the_first_level() {
        flow.tap("Play_button");
        fade();
        ASSERT_EQ(flow.active(), "Menu");
        fade();
        auto* button = flow.world.engine().find_active<Load_scene>();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->Scene_number, level_1) << "pointed by the shown level entry";
        flow.tap("Play_level_button");
        ASSERT_EQ(flow.active(), "Loading");
        EXPECT_EQ(flow.world.reopen_store().get_int("Load_scene_ID", -1), level_1);
        ASSERT_TRUE(through_loading("Level_1"));
        fade();
    }

    Scene_object* object_at(const std::string& path) {
        return find_by_path(*flow.world.engine().active_scene(), path);
    }
    std::string text_of(const std::string& path) {
        Scene_object* o = object_at(path);
        return o && o->get_component<Ui_text>() ? o->get_component<Ui_text>()->text : "(none)";
    }
    static std::string to_lower(std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }

    flow_test::Flow_world flow;
    int level_1 = -1;
};

TEST_F(Scene_flow, FromTheMainMenuIntoALevelAndBackThroughTheGameMenu) {
    set_cursor_lock_mode(Cursor_lock_mode::locked);
    ASSERT_TRUE(flow.scenes().load_scene_now(0));
    ASSERT_EQ(flow.active(), "Main_menu");
    flow.world.step_frames(1);
    EXPECT_EQ(cursor_lock_mode(), Cursor_lock_mode::none);
    // The game's first start shows the intro, which plays to its end and leads to the menu.
    ASSERT_EQ(flow.active(), "Intro");
    flow.world.step_frames(1);
    auto* video = flow.world.engine().find_active<PlayVideo>();
    ASSERT_TRUE(video && video->Active && video->Video_player->is_playing());
    flow.world.step_seconds(2.7f);
    ASSERT_EQ(flow.active(), "Main_menu");
    fade();
    EXPECT_EQ(text_of("Canvas/Version_text"), "Version " + std::string(build_version()));
    for (const char* name : {"Settings", "Credits"}) {
        SCOPED_TRACE(name);
        Scene_object* panel = object_at(std::string(name) + "_panel");
        ASSERT_TRUE(panel && !panel->active_self());
        flow.tap(std::string(name) + "_button");
        EXPECT_TRUE(panel->active_self());
        flow.tap("Close_" + to_lower(name) + "_button");
        EXPECT_FALSE(panel->active_self());
    }
    flow.tap("Credits_button");
    EXPECT_FALSE(object_at("Credits_panel/Credits_menu/Artist_2D")->active_self())
        << "the credits list hides its empty categories";
    flow.tap("Close_credits_button");
    into_the_first_level();

    flow.tap("Menu_button");
    EXPECT_TRUE(Interface_administrator::Instance()->Game_menu_bool);
    Ref<GameMenu> first(GameMenu::Instance());
    flow.tap("Restart_button");
    EXPECT_EQ(flow.active(), "Level_1");
    EXPECT_FALSE(first) << "the level was loaded again";
    EXPECT_FALSE(Interface_administrator::Instance()->Game_menu_bool);
    fade();

    flow.tap("Menu_button");
    flow.tap("Levels_button");
    fade();
    EXPECT_EQ(flow.active(), "Menu");
    flow.tap("Play_level_button");
    ASSERT_TRUE(through_loading("Level_1"));
    fade();

    flow.tap("Menu_button");
    flow.tap("Main_menu_button");
    fade();
    EXPECT_EQ(flow.active(), "Main_menu");
    flow.tap("Quit_button");
    EXPECT_TRUE(flow.world.engine().subsystem<Application>().quit_requested());
}

TEST_F(Scene_flow, NextLevelGoesOnInBuildOrderAndATapOrEscapeSkipsTheIntro) {
    // After the last scene of the build the game goes back to the main menu.
    const bool last = level_1 + 1 == flow.scenes().scene_count_in_build();
    const std::string next = last ? "Main_menu" : *flow.scenes().build_list().name(level_1 + 1);
    flow.world.store().set_int("Intro_seen", 1);
    flow.world.store().set_int("Level_won1", 1);  // the next level is open
    ASSERT_TRUE(flow.scenes().load_scene_now("Level_1"));
    fade();
    Log_capture log;
    flow.tap("Menu_button");
    flow.tap("Next_level_button");
    fade();
    EXPECT_EQ(flow.active(), next);
    EXPECT_EQ(log.contains("Сцены закончились, возвращаемся в главное меню."), last);

    // The intro was shown at the first start; after that its button shows it again.
    ASSERT_TRUE(flow.scenes().load_scene_now("Main_menu"));
    fade();
    ASSERT_EQ(flow.active(), "Main_menu") << "the intro shows once";
    flow.tap("Intro_button");
    fade();
    ASSERT_EQ(flow.active(), "Intro");
    flow.press(Key_code::Escape);
    EXPECT_EQ(flow.active(), "Main_menu");
    fade();
    flow.tap("Intro_button");
    fade();
    ASSERT_EQ(flow.active(), "Intro");
    flow.tap("Skip_button");
    EXPECT_EQ(flow.active(), "Main_menu");
}

// The active scene after `frames` frames of a headless run of the shipped build with `script`.
std::string headless_scene(const test_support::Temp_dir& data, int frames,
                           const std::string& script) {
    std::ostringstream out, err;
    int code = run_app({"--headless", "--frames", std::to_string(frames), "--input", script,
                        "--dump-scene", "--data-dir", data.path().string()},
                       game_registry(), out, err);
    EXPECT_EQ(code, 0) << err.str();
    std::string why;
    std::optional<Json> dump = parse_json(out.str(), why);
    if (!dump || (*dump)["scenes"].empty()) return "unreadable dump: " + why;
    return (*dump)["scenes"][0]["name"].get<std::string>();
}

TEST(Scene_flow_headless, AScriptedRunGoesThroughTheMenusIntoALevelAndBackFrameForFrame) {
    test_support::Temp_dir data;
    const std::string script =
        "20 tap Skip_button; 80 tap Play_button; 160 tap Play_level_button; 240 tap Menu_button; "
        "250 tap Main_menu_button";
    struct Stage {
        int frames;
        const char* scene;
    };
    // The first start shows the intro, a tap skips it to the main menu, whose play button fades
    // to the level list, whose button goes through the loading scene into the level; the level's
    // menu fades back to the main menu. (Frames change with the fade's speed and the intro.)
    const Stage stages[] = {{19, "Intro"},    {21, "Main_menu"}, {119, "Main_menu"},
                            {120, "Menu"},    {161, "Loading"},  {164, "Level_1"},
                            {290, "Level_1"}, {291, "Main_menu"}};
    for (const Stage& s : stages) {
        SCOPED_TRACE(s.frames);
        EXPECT_EQ(headless_scene(data, s.frames, script), s.scene);
    }
}

TEST(Scene_flow_headless, AQuitButtonEndsAHeadlessRun) {
    test_support::Temp_dir data;
    {
        Settings_store seen;  // not the first start: the main menu stays
        seen.open(data.path() / "settings.sqlite");
        seen.set_int("Intro_seen", 1);
        ASSERT_TRUE(seen.save());
    }
    std::ostringstream out, err;
    int code = run_app({"--headless", "--scene", "Main_menu", "--frames", "600", "--input",
                        "5 tap Quit_button", "--data-dir", data.path().string()},
                       game_registry(), out, err);
    EXPECT_EQ(code, 0) << err.str();
    EXPECT_NE(out.str().find("6 frames"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("then the game quit"), std::string::npos) << out.str();
}

}  // namespace

namespace {

// The level list shows each level's lock, stars and best as the store holds them.
TEST_F(Scene_flow, TheLevelListLocksWhatIsNotOpenAndShowsStarsAndBests) {
    flow.world.store().set_int("Level_won1", 1);
    flow.world.store().set_int("Stars1", Level_progress::Star_win | Level_progress::Star_super_win);
    flow.world.store().set_int("Best_total1", 351);
    ASSERT_TRUE(flow.scenes().load_scene_now("Menu"));
    fade();
    Scene& menu = *flow.world.engine().active_scene();
    auto object = [&](const std::string& path) { return find_by_path(menu, path); };
    auto lit = [&](const std::string& star) {
        return object(star)->get_component<Ui_text>()->color.g > 0.6f;
    };
    Scene_object* play = object("Canvas/Play_level_button");
    ASSERT_TRUE(play);
    EXPECT_TRUE(play->active_self());
    EXPECT_EQ(object("Canvas/Pages/Page_1/Best/Value")->get_component<Ui_text>()->text, "351");
    EXPECT_TRUE(lit("Canvas/Pages/Page_1/Stars/Star_1"));
    EXPECT_FALSE(lit("Canvas/Pages/Page_1/Stars/Star_2"));
    EXPECT_TRUE(lit("Canvas/Pages/Page_1/Stars/Star_3"));

    flow.tap("Next_button");  // level 2: open, since level 1 is won
    EXPECT_TRUE(play->active_self());
    EXPECT_FALSE(object("Canvas/Pages/Page_2/Lock")->active_self());
    flow.tap("Next_button");  // level 3: locked
    EXPECT_FALSE(play->active_self()) << "a locked level cannot be played";
    EXPECT_TRUE(object("Canvas/Pages/Page_3/Lock")->active_self());
    EXPECT_EQ(object("Canvas/Pages/Page_3/Lock/Text")->get_component<Ui_text>()->text,
              "Win level 2 to open");
}

}  // namespace

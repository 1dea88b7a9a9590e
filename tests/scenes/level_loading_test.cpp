/*
 * Runs the loading scene against targets left in the settings store and checks when the loaded
 * scene is allowed to appear. load_loading_scene() writes the scene with the wanted options,
 * configures the build and loads it, so the store must be filled first. until_ready() then brings
 * the background load to 0.9, where it is held. What releases it depends on the setup: nothing
 * more, a key pressed after the timer, or the end of a playing video.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "flow_fixture.h"
#include "platform/base/log.h"
#include "platform/ui/ui_image.h"
#include "platform/video/video_player.h"
#include "scenes/level_loading.h"
#include "support/asset_folder.h"

using namespace platform;
using flow_test::Flow_world;

namespace {

struct Loading_setup {
    // When false, the scene is shown as soon as it is ready and the timer has no say.
    bool key_required = false;
    // Seconds of game time before a key press counts.
    float timer = 4;
    bool video = false;  // a looping video that starts by itself
};

// A build of a first scene, the loading scene and four levels; the loading scene as set up.
class Level_loading : public ::testing::Test {
  protected:
    // A level's digit is its build index: L2 stands at 2 and L5 at 5, after First at 0 and Loading
    // at 1.
    Level_loading() : flow({"First", "Loading", "L2", "L3", "L4", "L5"}) {}

    void load_loading_scene(Loading_setup s) {
        std::string video_object, video_fields;
        if (s.video) {
            std::filesystem::create_directories(flow.assets.root() / "video");
            // The clip is copied into the test's own asset folder, since the build is configured
            // from there and the scene names the clip by file name.
            std::filesystem::copy_file(test_support::shipped_assets() / "video" / "intro.mp4",
                                       flow.assets.root() / "video" / "intro.mp4");
            video_object = R"(, {"name": "Video", "components": [{"type": "Video_player",
                "looping": true}]})";
            video_fields = R"(, "Video_player": {"ref": "Video"}, "Video_clip": "intro.mp4")";
        }
        // The fill starts at 0, so a full bar later must come from the loader. The video parts are
        // empty strings when no video is wanted, which leaves valid JSON without those entries.
        flow.assets.write_scene("Loading", R"({"name": "Loading", "objects": [
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
              {"name": "Fill", "components": [{"type": "Ui_image", "fill_amount": 0}]}]},
            {"name": "Loader", "components": [{"type": "LevelLoading",
              "ProgressIm": {"ref": "Canvas/Fill"},
              "Player_button_enter": )" + std::string(s.key_required ? "true" : "false") +
                                               R"(, "Timer_end_scene": )" +
                                               std::to_string(s.timer) + video_fields + "}]}" +
                                               video_object + "]}");
        flow.configure();
        ASSERT_TRUE(flow.scenes().load_scene_now("Loading"));
        loader = flow.world.engine().find_active<LevelLoading>();
        ASSERT_NE(loader, nullptr);
    }

    // Steps until the background read has finished and the engine holds the scene at 0.9.
    void until_ready() {
        // The frames let the loader start its request; only then is there background work to wait
        // for.
        flow.world.step_frames(2);
        flow.scenes().wait_for_background_work();
    }

    Flow_world flow;
    LevelLoading* loader = nullptr;
};

TEST_F(Level_loading, LoadsTheSceneThatTheHandOffNames) {
    struct Case {
        const char* trace;
        std::function<void(Settings_store&)> keys;
        const char* loaded;
    };
    const Case cases[] = {
        {"no keys: build index 0", [](Settings_store&) {}, "First"},
        {"by index",
         [](Settings_store& s) {
             s.set_int("Load_scene_ID", 3);
             s.set_string("Load_scene_name", "");
         },
         "L3"},
        {"the name wins",
         [](Settings_store& s) {
             s.set_int("Load_scene_ID", 3);
             s.set_string("Load_scene_name", "L5");
         },
         "L5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        // The cases share one store, so the keys of the case before are removed first; otherwise
        // the first case would not be free of keys.
        flow.world.store().delete_all();
        c.keys(flow.world.store());
        load_loading_scene({});
        until_ready();
        flow.world.step_frames(1);
        EXPECT_EQ(flow.active(), c.loaded);
    }
}

TEST_F(Level_loading, WithoutAKeyTheSceneIsShownOnceReadyWhateverTheTimer) {
    flow.world.store().set_int("Load_scene_ID", 2);
    load_loading_scene({.key_required = false, .timer = 100});
    until_ready();
    // Being ready does not switch the scene by itself; the routine needs one more frame to allow
    // it, even with 100 s left on the timer.
    EXPECT_EQ(flow.active(), "Loading") << "held at 0.9 until the routine allows it";
    flow.world.step_frames(1);
    EXPECT_EQ(flow.active(), "L2");
}

TEST_F(Level_loading, AKeyCountsOnlyInAFrameAfterTheTimerAndTheBarIsFullAtNinetyPercent) {
    flow.world.store().set_int("Load_scene_ID", 4);
    load_loading_scene({.key_required = true, .timer = 4});
    Ui_image* fill = loader->ProgressIm.get();
    until_ready();
    flow.world.step_seconds(1);
    // Held progress stops at 0.9, so the bar scales it: 0.9 / 0.9 fills it completely.
    EXPECT_FLOAT_EQ(loader->asyncOperation.progress(), 0.9f);
    EXPECT_FLOAT_EQ(fill->fill_amount(), 1.0f);

    flow.press(Key_code::Space);  // about 1 s in: too early
    // About 1 s has passed, so this ends near 3.8 s, short of the timer's 4 s; the following 0.3 s
    // go past it.
    flow.world.step_seconds(2.8f);
    EXPECT_FALSE(loader->End_timer);
    EXPECT_EQ(flow.active(), "Loading");
    flow.world.step_seconds(0.3f);  // past 4 s of game time
    EXPECT_TRUE(loader->End_timer);
    EXPECT_EQ(flow.active(), "Loading") << "the early press does not count later";
    flow.press(Key_code::Return);
    EXPECT_EQ(flow.active(), "Loading") << "only Key_button counts";
    flow.press(Key_code::Space);
    EXPECT_EQ(flow.active(), "L4");
}

TEST_F(Level_loading, ThePlayingVideoHoldsTheSceneBackEvenWhenTheKeyIsPressed) {
    flow.world.store().set_int("Load_scene_ID", 3);
    load_loading_scene({.key_required = true, .timer = 0.5f, .video = true});
    Video_player* video = flow.world.engine().find_object("Video")->get_component<Video_player>();
    until_ready();
    // Three seconds exceed both the 0.5 s timer and the 2.5 s clip, so the video alone can be what
    // holds the scene back.
    flow.world.step_seconds(3);  // longer than the clip: it loops
    ASSERT_TRUE(video->is_playing());
    EXPECT_EQ(video->clip()->name(), "intro.mp4");
    flow.press(Key_code::Space);
    EXPECT_EQ(flow.active(), "Loading");

    // Stopping the video lifts the hold, but the press made while it played is not remembered, so
    // Space is needed again.
    video->stop();
    flow.world.step_frames(3);
    EXPECT_EQ(flow.active(), "Loading") << "the key is still needed";
    flow.press(Key_code::Space);
    EXPECT_EQ(flow.active(), "L3");
}

TEST_F(Level_loading, ATargetOutsideTheBuildFallsBackToTheFirstScene) {
    // No index is stored, so the name is the whole hand-off; once it is refused, the loader goes
    // to build index 0.
    flow.world.store().set_string("Load_scene_name", "Nowhere");
    // The capture has to exist before the scene loads, as the message is logged along the way.
    Log_capture log;
    load_loading_scene({});
    flow.world.step_frames(3);
    EXPECT_EQ(flow.active(), "First");
    EXPECT_TRUE(log.contains("scene 'Nowhere' handed off in the settings store cannot be loaded"))
        << testing::PrintToString(log.lines());
}

}  // namespace

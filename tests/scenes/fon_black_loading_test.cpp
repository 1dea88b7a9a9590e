/*
 * Drives a black fade through simulated time and checks its opacity, its flags and the scene that
 * ends up active. The fixture builds the fade on an inactive object and start() enables it, so a
 * test can set the speed before the fade first runs. Opacity falls from 1 to 0 while a scene
 * lightens. Start_loading turns the fade towards black, and the requested scene is loaded once the
 * screen is fully dark. The expected moments follow from the opacity reached, the speed and the
 * seconds stepped.
 */
#include <gtest/gtest.h>

#include "flow_fixture.h"
#include "platform/app/application.h"
#include "platform/base/log.h"
#include "platform/ui/ui_image.h"
#include "hud/interface_administrator.h"
#include "scenes/fon_black_loading.h"

using namespace platform;
using flow_test::Flow_world;

namespace {

// A fade with its black image, in a scene made in code; a build of four scenes to load.
class Fade : public ::testing::Test {
  protected:
    // Four scenes give the build indices 0 to 3; the fade itself lives in a scene made in code,
    // whose index is -1 until a load replaces it.
    Fade() : flow({"Zero", "One", "Two", "Three"}) {
        flow.configure();
        auto& o = flow.world.inactive_object("Fade");
        image = &o.add_component<Ui_image>();
        fade = &o.add_component<Fon_black_loading>();
        fade->Image_fon_black.reset(image);
    }
    void start(float speed = 1) {
        fade->Speed_blackout = speed;
        fade->object().set_active(true);
    }
    // The scene made in code, which no load has replaced.
    bool not_replaced() { return flow.scenes().active_scene_build_index() == -1; }

    Flow_world flow;
    Ui_image* image = nullptr;
    Fon_black_loading* fade = nullptr;
};

TEST_F(Fade, ASceneStartsBlackAndIsClearAfterOneOverSpeedSeconds) {
    EXPECT_FLOAT_EQ(fade->Color_alpha, 1);
    EXPECT_FALSE(fade->Black_up);
    start(2);
    // At speed 2, 0.48 s take away 0.96 and leave 0.04. The next 0.04 s cross zero, and the fade
    // stops in the step that does so, which is why the final value may lie slightly below 0.
    flow.world.step_seconds(0.48f);
    EXPECT_FALSE(fade->End);
    EXPECT_NEAR(fade->Color_alpha, 0.04f, 1e-4) << "1 less 2 a second for 0.48 s";
    EXPECT_EQ(image->color, (Color{0, 0, 0, fade->Color_alpha}));
    flow.world.step_seconds(0.04f);
    EXPECT_TRUE(fade->End);
    EXPECT_LE(fade->Color_alpha, 0);
    EXPECT_GT(fade->Color_alpha, -0.04f) << "not clamped, one step beyond at most";
    EXPECT_EQ(image->color.a, fade->Color_alpha);
    flow.world.step_seconds(1);
    EXPECT_TRUE(not_replaced()) << "a finished lightening loads nothing";
}

TEST_F(Fade, StandsStillWhileTheTimeScaleIsZero) {
    start();
    flow.world.step_seconds(0.2f);
    // Exact equality is meant here: with the time stopped, not even a tiny step may be applied.
    const float alpha = fade->Color_alpha;
    flow.world.engine().time().time_scale = 0;
    flow.world.step_seconds(2);
    EXPECT_EQ(fade->Color_alpha, alpha);
    EXPECT_FALSE(fade->End);
}

// The game menu pauses the time, so a lightening it interrupts would stay half dark over it:
// showing the menu ends the lightening; a darkening (a scene change asked for) goes on.
TEST_F(Fade, ShowingTheGameMenuEndsALighteningButNotADarkening) {
    auto& ui = flow.world.object("Hud").add_component<Interface_administrator>();
    start();
    flow.world.step_seconds(0.3f);  // about 0.7 opaque
    ASSERT_FALSE(fade->End);
    flow.world.step_frames(1);
    EXPECT_FALSE(fade->End) << "the menu is not shown yet";
    ui.Game_menu_active(true);
    flow.world.engine().time().time_scale = 0;
    // One frame is enough although the time stands still, so this ending cannot depend on scaled
    // time. It sets the opacity to exactly 0, unlike a fade that runs out and may overshoot.
    flow.world.step_frames(1);
    EXPECT_TRUE(fade->End);
    EXPECT_EQ(fade->Color_alpha, 0);
    EXPECT_EQ(image->color.a, 0);

    fade->Start_loading(std::string("Two"));
    flow.world.step_frames(5);
    EXPECT_TRUE(fade->Black_up);
    EXPECT_FALSE(fade->End) << "the darkening waits for the time to run again";
    flow.world.engine().time().time_scale = 1;
    // The darkening starts from opacity 0, so at speed 1 it needs a full second of running time;
    // the five frames before added nothing.
    flow.world.step_seconds(1.1f);
    EXPECT_EQ(flow.active(), "Two");
}

TEST_F(Fade, StartLoadingTurnsTheFadeAroundWhereTheOpacityStands) {
    start();
    flow.world.step_seconds(0.3f);  // about 0.7 opaque
    fade->Start_loading(std::string("Two"));
    EXPECT_TRUE(fade->Black_up);
    EXPECT_FALSE(fade->End);
    // From about 0.7 the way back to black takes 0.3 s: 0.26 s reach about 0.96 and load nothing,
    // 0.06 s more pass 1 and load. A darkening that began again from 0 would need a whole second.
    flow.world.step_seconds(0.26f);
    EXPECT_TRUE(not_replaced());
    flow.world.step_seconds(0.06f);
    EXPECT_EQ(flow.active(), "Two");
}

TEST_F(Fade, InstantLoadsChooseTheNameOverTheIndex) {
    struct Case {
        const char* trace;
        std::function<void(Fon_black_loading&)> ask;
        const char* loaded;
    };
    const Case cases[] = {
        {"a name, then an index: the name wins",
         [](Fon_black_loading& f) {
             f.Start_loading(std::string("Three"));
             f.Start_loading(1);
         },
         "Three"},
        {"a blank name gives way to the index",
         [](Fon_black_loading& f) {
             f.Start_loading(std::string(" "));
             f.Start_loading(2);
         },
         "Two"},
        {"an index beyond the build: the loaded scenes' count minus 1",
         [](Fon_black_loading& f) { f.Start_loading(99); }, "Zero"},
    };
    // Index 99 lies beyond the four scenes; one scene is loaded, so the count minus 1 gives 0,
    // which is "Zero".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        // A load replaces the scene, so each case needs a new fade. This one is enabled from the
        // start, still fully black, and has no image set.
        auto& o = flow.world.object("Fade");
        auto& f = o.add_component<Fon_black_loading>();
        c.ask(f);
        flow.world.step_frames(2);  // one physics step: from black it loads at once
        EXPECT_EQ(flow.active(), c.loaded);
    }
}

TEST_F(Fade, ARefusedLoadLightensAgainInsteadOfStayingBlack) {
    start();
    flow.world.step_seconds(1.1f);
    Log_capture log;
    fade->Start_loading(std::string("Nowhere"));
    // The first 1.1 s reach black, where the load is refused and Black_up drops back to false; the
    // second 1.1 s lighten the screen to the end.
    flow.world.step_seconds(1.1f);
    EXPECT_TRUE(log.contains("scene 'Nowhere' is not in the build"));
    EXPECT_FALSE(fade->Black_up);
    flow.world.step_seconds(1.1f);
    EXPECT_TRUE(fade->End);
    EXPECT_LE(fade->Color_alpha, 0);
    EXPECT_TRUE(not_replaced());
}

TEST_F(Fade, ExitGameAsksTheApplicationToQuit) {
    start();
    // No Application exists yet, so Exit_game has to work without one having been set up
    // beforehand.
    EXPECT_EQ(flow.world.engine().find_subsystem<Application>(), nullptr);
    fade->Exit_game();
    EXPECT_TRUE(flow.world.engine().subsystem<Application>().quit_requested());
}

}  // namespace

/*
 * Tests how a launched figure flies: what its control hands to the follow camera, takes from the
 * joystick and reports to the results panel and the game state. The fixture builds the whole level
 * but leaves the figure switched off, so a test can change the setup first and then call launch(),
 * which runs the figure's first frame. From there a test sets velocities, positions or joystick
 * events by hand, steps frames of 1/60 s and reads back the effect. The cases outside the fixture
 * build a bare world with a single limb and no game state.
 */
#include <gtest/gtest.h>

#include "figure_builder.h"
#include "hud/end_game_ui.h"
#include "launch/camera_control.h"
#include "launch/fixed_joystick.h"
#include "launch/player_control.h"
#include "platform/base/log.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_text.h"
#include "support/level_fixture.h"
#include "support/test_world.h"

using namespace platform;
using launch_test::Figure;
using test_support::Level_fixture;
using test_support::Test_world;

namespace {

// A launched figure (two limbs of 1 kg) with the game state, the results panel, a follow camera
// and a joystick registered with the game state. No physics steps run: the tests set the
// velocities and positions themselves, and an impulse shows at once as a velocity change.
class Flight : public ::testing::Test {
  protected:
    Flight() : level(world), figure(world, 2, 1.0f) {
        world.engine().time().fixed_step = 0;
        level.start();
        panel = &world.object("Panel").add_component<End_game_UI>();
        auto& camera_object = world.object("Camera");
        camera_object.add_component<Camera>();
        camera = &camera_object.add_component<Camera_control>();
        Log_capture quiet;  // the joystick has no canvas here; its events are raised directly
        joystick = &world.object("Joystick").add_component<FixedJoystick>();
        // `quiet` is still in scope here, so what the joystick logs during this frame is captured
        // as well. The figure's root is switched on only in launch().
        world.step_frames(1);
    }
    Rigid_body& body(int i = 0) { return *figure.bodies[i]; }
    void set_velocity(Vec3 v) {
        for (Rigid_body* b : figure.bodies) b->set_velocity(v);
    }
    // Launches the figure moving along the course, and runs its first frame.
    void launch(Vec3 velocity = {0, 0, 10}) {
        figure.root->set_active(true);
        set_velocity(velocity);
        world.step_frames(1);
    }
    // Moves the first limb alone, keeping its x and y. That is enough to change the reported
    // distance, and it is the same limb that the camera follows.
    void move_to_z(float z) {
        Vec3 p = body().transform().position();
        body().transform().set_position({p.x, p.y, z});
    }

    // The world comes first because the level and the figure are constructed from it. The pointers
    // below refer to components added to the world's objects, and the fixture does not delete
    // them.
    Test_world world;
    Level_fixture level;
    Figure figure;
    End_game_UI* panel = nullptr;
    Camera_control* camera = nullptr;
    FixedJoystick* joystick = nullptr;
};

TEST_F(Flight, ItStartsWithTheFollowCameraOnItsPointAndTheRegisteredJoystick) {
    EXPECT_FALSE(camera->Target);
    launch();
    EXPECT_EQ(camera->Target.get(), &body().object());
    EXPECT_EQ(figure.control->Joystick_script.get(), joystick);
    joystick->Touch_activity.invoke(true);
    EXPECT_TRUE(figure.control->Movement_bool);
}

// The distance gained is rounded up to whole units and never falls below 0, and the panel gets it
// divided by 1000. So z = 0.2 counts as 1 and gives 0.001, while z = 7.5 counts as 8 and gives
// 0.008.
TEST_F(Flight, DistanceIsTheWholeUnitsGainedAlongTheCourseAndItsShareOfTheFinish) {
    launch();
    struct Case {
        float z;
        int distance;
        float share;
    } cases[] = {{-0.5f, 0, 0}, {0.2f, 1, 0.001f}, {12, 12, 0.012f}, {7.5f, 8, 0.008f}};
    // The cases run in one flight, and the last lies behind the one before it. The panel's share
    // drops back to 0.008, but the game state still holds 12 afterwards.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        move_to_z(c.z);
        world.step_frames(1);
        EXPECT_FLOAT_EQ(panel->Distance_value, c.share);
    }
    EXPECT_EQ(level.game->Find_out_distance(), 12) << "the game state keeps the greatest";
    EXPECT_EQ(level.distance_text->text, "12m");
}

TEST_F(Flight, AFigureSlowerThanTwoAlongTheCourseFor0_3SecondsLosesTheRun) {
    launch({0, 0, 1.9f});
    EXPECT_TRUE(figure.control->No_movement);
    move_to_z(5);
    // Starts at 1 because launch() has already run the frame that noticed the stall; 18 more
    // frames of 1/60 s make the 0.3 s, hence 19. The limit of 100 ends the loop if the run is
    // never lost.
    int frames = 1;
    while (!level.game->End_game_bool && frames < 100) {
        world.step_frames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 19) << "checked 0.3 s (18 frames) after the frame that saw the stall";
    EXPECT_EQ(level.game->Find_out_distance(), 0) << "no distance while a stall is confirmed";
    EXPECT_TRUE(figure.control->No_movement) << "no further check, no further distance";
    world.step_frames(30);
    EXPECT_EQ(level.game->Find_out_distance(), 0);
}

TEST_F(Flight, AFigureThatSpeedsUpWithinTheCheckFliesOnAndReportsDistanceAgain) {
    launch({0, 0, 1.9f});
    world.step_frames(10);
    set_velocity({0, 0, 2.5f});
    move_to_z(3);
    // With the 10 frames above this makes 18, so the check's time is only just up and no distance
    // has been reported yet. The flag is down one frame later, and the frame after that reports
    // the 3 units.
    world.step_frames(8);
    EXPECT_EQ(level.game->Find_out_distance(), 0);
    world.step_frames(1);
    EXPECT_FALSE(figure.control->No_movement);
    world.step_frames(1);
    EXPECT_EQ(level.game->Find_out_distance(), 3);
    world.step_frames(60);
    EXPECT_FALSE(level.game->End_game_bool);
}

TEST_F(Flight, ASlowFigureFadesInTheStallWarningWhichGoesWhenItSpeedsUpOrTheRunEnds) {
    Ui_text& warning = level.text(level.ui->object(), "Stall");
    // An alpha other than 1 shows that the fade ends at the text's own alpha.
    warning.color.a = 0.8f;
    level.ui->Stall_warning_text.reset(&warning);
    launch({0, 0, 3});  // above the stall rule's 2, below the slow speed of 5
    world.step_frames(14);  // 0.25 s: the delay is over, the fade has not begun
    EXPECT_FALSE(warning.object().active_self());
    // Together with launch()'s frame 33 frames have passed, or 0.55 s: 0.25 s of delay and 0.3 s
    // of fade, so the alpha is half of 0.8. One frame of fade is worth about 0.022, which the
    // tolerance of 0.03 covers.
    world.step_frames(18);  // half of the 0.6 s fade
    ASSERT_TRUE(warning.object().active_self());
    EXPECT_NEAR(warning.color.a, 0.4f, 0.03f);
    world.step_frames(30);
    EXPECT_FLOAT_EQ(warning.color.a, 0.8f);

    set_velocity({0, 0, 6});
    world.step_frames(1);
    EXPECT_FALSE(warning.object().active_self()) << "flying on";
    // At -3 the figure is outside the band from -2 to 2 that starts a stall check, so the run goes
    // on during these 60 frames.
    set_velocity({0, 0, -3});  // rolling back is slow too
    world.step_frames(60);
    EXPECT_TRUE(warning.object().active_self());
    // The velocity is still slow here, so it is the end of the run that hides the warning.
    level.game->End_game(false);
    world.step_frames(1);
    EXPECT_FALSE(warning.object().active_self()) << "the lose canvas says the rest";
}

TEST(Flight_stall, OnlySpeedsStrictlyBetweenMinusTwoAndTwoStartACheck) {
    struct Case {
        float vz;
        bool check;
    } cases[] = {{2, false}, {-2, false}, {1.999f, true}, {-1.999f, true}, {0, true}, {30, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vz);
        // Each case gets a new world, so a check started by one speed cannot carry over to the
        // next. The sideways speed of 5 shows that only z counts.
        Test_world w;
        w.engine().time().fixed_step = 0;
        Figure f(w, 1, 1.0f);
        f.root->set_active(true);
        f.bodies[0]->set_velocity({5, 0, c.vz});
        w.step_frames(1);
        EXPECT_EQ(f.control->No_movement, c.check);
    }
}

TEST_F(Flight, SteeringPushesEveryLimbOnceTheJoystickPassesHalfWithinTheSpeedLimits) {
    launch();
    joystick->Touch_activity.invoke(true);
    const float push = 0.00166667f;  // Speed_movement 0.1 x a 1/60 s frame, on 1 kg limbs
    struct Case {
        Vec2 stick;
        Vec3 velocity;
        float dx, dz;  // in units of `push`
    } cases[] = {
        {{0.5f, 0}, {0, 0, 10}, 0, 0},      {{0.51f, 0}, {0, 0, 10}, 1, 0},
        {{0.51f, 0}, {19.9f, 0, 10}, 1, 0}, {{0.51f, 0}, {20, 0, 10}, 0, 0},
        {{0.51f, 0}, {25, 0, 10}, 0, 0},    {{-0.51f, 0}, {25, 0, 10}, -1, 0},
        {{-0.51f, 0}, {-20, 0, 10}, 0, 0},  {{0, 0.51f}, {0, 0, 29}, 0, 1},
        {{0, 0.51f}, {0, 0, 30}, 0, 0},     {{0, -0.51f}, {0, 0, 0.5f}, 0, -1},
        {{0, -0.51f}, {0, 0, 0}, 0, 0},     {{0, -0.51f}, {0, 0, -3}, 0, 0},
        {{1, 1}, {0, 5, 10}, 1, 1},         {{-0.7f, -0.7f}, {0, 0, 10}, -1, -1},
    };
    // Speeds below 2 do start a stall check in the later cases, but the list ends well before its
    // 18 frames are over. The case with the stick at (1, 1) expects a full push on both axes: the
    // direction is not scaled down to length 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "stick " << c.stick << " velocity " << c.velocity);
        joystick->Touch_position_event.invoke(c.stick);
        set_velocity(c.velocity);
        world.step_frames(1);
        for (Rigid_body* b : figure.bodies) {
            Vec3 dv = b->velocity() - c.velocity;
            EXPECT_NEAR(dv.x, c.dx * push, 1e-6f);
            EXPECT_NEAR(dv.y, 0, 1e-6f) << "vertical movement is never steered";
            EXPECT_NEAR(dv.z, c.dz * push, 1e-6f);
        }
    }
}

TEST_F(Flight, ReleasingTheJoystickOrLosingControlStopsSteeringAtOnce) {
    launch();
    // Sets x back to 0 before the frame, so any x velocity after it comes from that frame's
    // steering alone.
    auto steered = [&] {
        set_velocity({0, 0, 10});
        world.step_frames(1);
        return body().velocity().x != 0;
    };
    joystick->Touch_position_event.invoke({1, 0});
    EXPECT_FALSE(steered()) << "not held yet";
    joystick->Touch_activity.invoke(true);
    EXPECT_TRUE(steered());
    joystick->Touch_activity.invoke(false);
    EXPECT_FALSE(steered()) << "released, though the last direction is kept";
    EXPECT_FLOAT_EQ(figure.control->Movement_direction.x, 1);

    joystick->Touch_activity.invoke(true);
    figure.control->Control_bool = false;  // as a floor trigger does
    EXPECT_FALSE(steered());
    figure.control->Activity_control(true);
    EXPECT_TRUE(steered());
}

TEST_F(Flight, AnEmptyLimbListIsNotSteered) {
    // Empties only the control's own list; the fixture's `bodies` still lets launch() set the
    // limbs moving.
    figure.control->Body_ragdoll_array.clear();
    launch();
    joystick->Touch_position_event.invoke({1, 1});
    joystick->Touch_activity.invoke(true);
    world.step_frames(1);
    EXPECT_EQ(body().velocity(), (Vec3{0, 0, 10}));
}

TEST(Flight_alone, WithoutAGameStateOrJoystickTheFigureFliesUnsteered) {
    Test_world w;
    w.engine().time().fixed_step = 0;
    Figure f(w, 1, 1.0f);
    f.root->set_active(true);
    f.bodies[0]->set_velocity({0, 0, 10});
    w.step_frames(2);
    f.bodies[0]->transform().set_position({0, 0, 4});
    w.step_frames(1);
    EXPECT_FALSE(f.control->Joystick_script);
    EXPECT_FALSE(f.control->No_movement);
    EXPECT_EQ(f.control->Start_position_z, 0);
}

}  // namespace

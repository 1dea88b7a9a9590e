/*
 * Follows a cannon shot from the swinging indicator to the figure's flight. Fire() ends the
 * aiming, and the indicator's value at that moment sets the yaw and decides between a normal and a
 * super shot. Ten frames of turning come next, then a delay, and then the figure's root becomes
 * active with a force pending on its bodies. Most tests use a fixture with a level, its interface,
 * a camera and a figure, while the turn and the super shot window are tried on a bare cannon.
 * Where an exact number is expected the random spread is set to 0; elsewhere the result is checked
 * against a range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/save_storehold.h"
#include "figure_builder.h"
#include "launch/camera_control.h"
#include "launch/cannon.h"
#include "launch/fire_cannon_button.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_image.h"
#include "support/level_fixture.h"
#include "support/test_world.h"
#include "support/vec_expect.h"

using namespace platform;
using launch_test::Figure;
using test_support::Level_fixture;
using test_support::Test_world;
using test_support::expect_near;
using P = Type_parameter_value_int;

namespace {

// A level on level 3 with a cannon (pitched down 10 degrees), its effects, a figure and a
// follow camera. The cannon starts in the first frame of the test.
class Cannon_shot : public ::testing::Test {
  protected:
    Cannon_shot() : level(world, 3), figure(world) {
        auto& start_ui = world.engine().create_child(level.ui->object(), "Start");
        // Starts switched off so that a test can see the cannon switch it on.
        start_ui.set_active(false);
        level.ui->Start_Cannon_interface.reset(&start_ui);
        auto& aim_ui = world.engine().create_child(level.ui->object(), "Aim");
        level.ui->Cannon_interface.reset(&aim_ui);
        // The super shot list shares its three banners with the first three of the normal list.
        for (int i = 0; i < 4; ++i) {
            auto& banner = world.engine().create_child(level.ui->object(), "Banner");
            banner.set_active(false);
            level.ui->Shot_effect.emplace_back(&banner);
            if (i < 3) level.ui->Super_Shot_effect.emplace_back(&banner);
        }
        level.start();

        auto& camera_object = world.object("Camera");
        camera_object.add_component<Camera>();
        camera = &camera_object.add_component<Camera_control>();

        auto& cannon_object = world.object("Cannon");
        // A pitch of -10 reads back as 350, which is what the tests compare with.
        cannon_object.transform().set_euler_angles({-10, 0, 0});
        cannon = &cannon_object.add_component<Cannon>();
        auto& shot = world.engine().create_child(cannon_object, "Shot");
        // Kept inactive until play_on_awake is cleared. Otherwise the effect could start by
        // itself, and is_playing() would no longer prove that the blast was fired.
        shot.set_active(false);
        ps_shot = &shot.add_component<Particle_effect>();
        ps_shot->play_on_awake = false;
        shot.set_active(true);
        auto& charger = world.engine().create_child(cannon_object, "Charger");
        // Left inactive: the charger becoming active is how the tests recognise a super shot.
        charger.set_active(false);
        ps_charger = &charger.add_component<Particle_effect>();
        cannon->PS_shot.reset(ps_shot);
        cannon->PS_charger.reset(ps_charger);
        cannon->Player_ragdoll.reset(figure.control);
        for (Rigid_body* b : figure.bodies) cannon->Body_ragdoll.emplace_back(b);
    }

    // Starts the cannon, sets the indicator, fires and steps through the ten turning frames.
    void fire_at(float indicator) {
        // This frame starts the cannon and also moves the indicator, so the wanted value is set
        // after it and directly before Fire().
        world.step_frames(1);
        cannon->Value_indicator = indicator;
        cannon->Fire();
        world.step_frames(10);
    }
    // Frames stepped until the figure is launched (its object active), at most `limit`.
    int frames_to_launch(int limit = 200) {
        for (int i = 1; i <= limit; ++i) {
            world.step_frames(1);
            if (figure.root->active_self()) return i;
        }
        // Not launched within the limit. Being negative, the result also fails the tests that only
        // ask for more than 0.
        return -1;
    }
    std::vector<std::string> analytics_texts() const {
        std::vector<std::string> out;
        for (auto& e : world.analytics_events()) out.push_back(e.text);
        return out;
    }

    // level and figure are constructed from this world, so it has to stay declared before them.
    Test_world world;
    Level_fixture level;
    Figure figure;
    Camera_control* camera = nullptr;
    Cannon* cannon = nullptr;
    Particle_effect* ps_shot = nullptr;
    Particle_effect* ps_charger = nullptr;
};

TEST_F(Cannon_shot, TheIndicatorSwingsInATriangleWaveAndStopsExactlyAtTheEnds) {
    struct Case {
        float frame;
        std::vector<float> values;
        std::vector<bool> rising;
    } cases[] = {
        {0.25f,
         {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0, -0.25f, -0.5f, -0.75f, -1, -0.75f},
         {true, true, true, false, false, false, false, false, false, false, false, true, true}},
        // A long frame overshoots 1: the value stops on 1 and falls from there.
        {0.3f, {0.3f, 0.6f, 0.9f, 1, 0.7f}, {true, true, true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        // At a speed of 1 the indicator moves by the frame's length: steps of 0.25 reach 1 in the
        // fourth frame and -1 in the twelfth. Value and direction are set anew because both cases
        // use the same cannon.
        cannon->Speed_change_force_indicator = 1;
        cannon->Value_indicator = 0;
        cannon->Up_indicator = true;
        for (size_t i = 0; i < c.values.size(); ++i) {
            world.step_frames(1, c.frame);
            // The ends are compared exactly because the value is held there: 0.9 + 0.3 gives 1,
            // not 1.2. Between them rounding adds up, so a tolerance is allowed.
            if (std::fabs(c.values[i]) == 1)
                EXPECT_EQ(cannon->Value_indicator, c.values[i]) << "frame " << i + 1;
            else
                EXPECT_NEAR(cannon->Value_indicator, c.values[i], 1e-5f) << "frame " << i + 1;
            EXPECT_EQ(cannon->Up_indicator, c.rising[i]) << "frame " << i + 1;
        }
    }
}

TEST_F(Cannon_shot, TheFirstFramePlacesTheCursorAndTheIndicatorStandsStillWithTime) {
    auto& hud = level.ui->object();
    auto& left = world.engine().create_child(hud, "Left");
    left.transform().set_position({100, 50, 0});
    auto& right = world.engine().create_child(hud, "Right");
    right.transform().set_position({300, 50, 0});
    auto& cursor = world.engine().create_child(hud, "Cursor");
    level.ui->Cursor_indicator_image.reset(&cursor.add_component<Ui_image>());
    level.ui->Left_point_indicator.reset(&left);
    level.ui->Right_point_indicator.reset(&right);

    world.step_frames(1);
    // 0.1 a second for a 1/60 s frame; the cursor sits that share of the way from the middle
    // (200) toward the left point (100), for the indicator runs right to left.
    const float first = 0.0016667f;
    EXPECT_NEAR(cannon->Value_indicator, first, 1e-7f);
    EXPECT_TRUE(cannon->Up_indicator);
    EXPECT_NEAR(cursor.transform().position().x, 199.83333f, 1e-3f);
    EXPECT_TRUE(level.ui->Start_Cannon_interface->active_self()) << "shown when the cannon starts";
    EXPECT_EQ(cannon->Index_lvl, 3);
    EXPECT_NEAR(cannon->Vertical_rotation, 350, 1e-3f);

    // The swing runs on scaled time, so twenty frames at scale 0 must add nothing to the first
    // frame's value.
    world.engine().time().time_scale = 0;
    world.step_frames(20);
    EXPECT_NEAR(cannon->Value_indicator, first, 1e-7f);
}

TEST(Cannon_turn, ItTurnsInTenFramesToTheAimedYawAndKeepsItsPitch) {
    for (float aim : {1.0f, -1.0f}) {
        SCOPED_TRACE(aim);
        Test_world w;
        auto& o = w.object("Cannon");
        o.transform().set_euler_angles({-10, 0, 0});
        auto& c = o.add_component<Cannon>();
        // Without the spread a full indicator means exactly 15 degrees to its side.
        c.Random_percent_rotation = 0;
        w.step_frames(1);
        c.Value_indicator = aim;
        // The first turning step falls before the next frame, which is why eight frames later nine
        // are done: 0.9 x 15 = 13.5 degrees.
        c.Fire();
        EXPECT_FALSE(c.Start_bool);
        w.step_frames(8);  // nine steps of 0.1 so far
        // Directions are compared rather than angles, since a yaw of -15 would read back as 345.
        expect_near(o.transform().forward(), Quat::euler(-10, 13.5f * aim, 0) * Vec3::forward(), 1e-4f);
        w.step_frames(1);
        expect_near(o.transform().forward(), Quat::euler(-10, 15 * aim, 0) * Vec3::forward(), 1e-4f);
        EXPECT_FALSE(c.is_invoking("Start_game")) << "the shot waits for the next resumption";
        w.step_frames(1);
        EXPECT_TRUE(c.is_invoking("Start_game"));
        expect_near(o.transform().forward(), Quat::euler(-10, 15 * aim, 0) * Vec3::forward(), 1e-4f);
        EXPECT_NEAR(o.transform().euler_angles().x, 350, 1e-3f);
    }
}

TEST_F(Cannon_shot, TheTurnSpreadStaysWithinItsPercentOfTheIncline) {
    fire_at(1);
    const float yaw = cannon->transform().euler_angles().y;
    // 15 degrees give or take a fifth: 15 x 0.8 = 12 and 15 x 1.2 = 18. The yaw is positive here,
    // so it doesn't wrap.
    EXPECT_GE(yaw, 12 - 1e-3f);
    EXPECT_LE(yaw, 18 + 1e-3f);
}

TEST(Cannon_window, TheSuperShotWindowExcludesItsBoundsAndFollowsTheSavedLevel) {
    // The window is 0.3 + 0.04 x the saved level: 0.34 at the default level 1.
    struct Case {
        int saved_level;  // 0: never saved
        float window;
        float indicator;  // relative to the window when `on_bound`
        bool on_bound;
        bool inside;  // just inside the bound rather than on it
        bool super_shot;
    } cases[] = {
        {0, 0.34f, 1, true, false, false},   {0, 0.34f, -1, true, false, false},
        {0, 0.34f, 1, true, true, true},     {0, 0.34f, -1, true, true, true},
        {0, 0.34f, 0, false, false, true},   {1, 0.34f, 0.33f, false, false, true},
        {5, 0.5f, 0.49f, false, false, true}, {-8, -0.02f, 0, false, false, false},
        {18, 1.02f, 1, false, false, true},  {18, 1.02f, -1, false, false, true},
    };
    // Level 5 gives 0.3 + 0.2 = 0.5. Level -8 gives 0.3 - 0.32 = -0.02, a window that holds
    // nothing, not even 0. Level 18 gives 1.02, which takes in the whole swing with both its ends.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "level " << c.saved_level << " indicator " << c.indicator
                     << (c.on_bound ? " x window" : "") << (c.inside ? " inside" : ""));
        Test_world w;
        // Saved ahead of the cannon's first frame, after which Super_Shot_Range has to hold the
        // window.
        if (c.saved_level != 0)
            Save_Storehold::Save_parameter(P::Super_shot_range_lvl, c.saved_level);
        auto& o = w.object("Cannon");
        auto& cannon = o.add_component<Cannon>();
        auto& charger = w.engine().create_child(o, "Charger");
        charger.set_active(false);
        cannon.PS_charger.reset(&charger.add_component<Particle_effect>());
        w.step_frames(1);
        EXPECT_NEAR(cannon.Super_Shot_Range, c.window, 1e-6f);

        float value = c.indicator;
        if (c.on_bound) {
            // The bound comes from the cannon's own field, as a literal 0.34 might differ from it
            // in the last bit and miss the bound.
            value = c.indicator * cannon.Super_Shot_Range;
            // The nearest float on the side of 0, so it lies just inside for the positive and the
            // negative bound alike.
            if (c.inside) value = std::nextafter(value, 0.0f);
        }
        cannon.Value_indicator = value;
        cannon.Fire();
        w.step_frames(10);
        EXPECT_EQ(charger.active_self(), c.super_shot);
        EXPECT_EQ(cannon.is_invoking("Play_PS"), c.super_shot);
    }
}

TEST_F(Cannon_shot, ANormalShotBlastsAtOnceAndLaunchesAfterAFractionOfASecond) {
    cannon->Random_percent_power = 0;
    fire_at(0.5f);
    EXPECT_TRUE(ps_shot->is_playing());
    EXPECT_FALSE(ps_charger->object().active_self());
    EXPECT_FALSE(figure.fire->active_self());
    cannon->Fire();  // a second press is ignored

    EXPECT_EQ(frames_to_launch(), 9) << "0.15 s of 1/60 s frames";
    EXPECT_EQ(analytics_texts(), (std::vector<std::string>{"Start Lvl 3", "Lvl 3_ Shot value 1"}));
    EXPECT_EQ(Save_Storehold::Know_parameter(P::Value_shot, 3), 2);
    // A normal shot raises the level from its default 1 to 2, which widens the next window to 0.3
    // + 0.08 = 0.38. A super shot sets it to 0, and the window is back at 0.3.
    EXPECT_EQ(Save_Storehold::Know_parameter(P::Super_shot_range_lvl), 2);
    // After the shot this field no longer holds the aim of 0.5 but the factor of the force: 1 for
    // a normal shot, 1.25 for a super shot.
    EXPECT_FLOAT_EQ(cannon->Value_indicator, 1);
    EXPECT_TRUE(camera->Activity_bool);
    EXPECT_FALSE(level.ui->Cannon_interface->active_self());

    const Vec3 forward = cannon->transform().forward();
    // (1 + 5 x 1 / 100) x 200 = 210 at power level 1. The force is read in the frame of the
    // launch, while it is still pending and no physics step has used it up.
    for (Rigid_body* body : figure.bodies) expect_near(body->pending_force(), forward * 210.0f, 1e-4f);

    // The force acts over one physics step: 210 x 0.02 s / 0.1 kg = 42.
    world.step_frames(2);
    // Two frames last 0.033 s, enough for a physics step of 0.02 s. The figure's bodies have
    // gravity off, so the velocity stays along the barrel.
    for (Rigid_body* body : figure.bodies) expect_near(body->velocity(), forward * 42.0f, 1e-3f);
    EXPECT_EQ(analytics_texts().size(), 2u) << "one shot per scene";
}

TEST_F(Cannon_shot, ASuperShotChargesBlastsAtOneSecondAndLaunchesAtOnePointOneFive) {
    cannon->Random_percent_power = 0;
    // 0 lies inside the default window of 0.34, so this is a super shot.
    fire_at(0);
    EXPECT_TRUE(ps_charger->object().active_self());
    EXPECT_TRUE(figure.fire->active_self()) << "the figure's fire trail is switched on";
    EXPECT_FALSE(ps_shot->is_playing());

    // One frame short of the 60 that make a second.
    world.step_frames(59);
    EXPECT_FALSE(ps_shot->is_playing());
    world.step_frames(1);
    EXPECT_TRUE(ps_shot->is_playing()) << "the blast at 1 s";
    EXPECT_FALSE(ps_charger->object().active_self());
    EXPECT_FALSE(figure.root->active_self());

    EXPECT_EQ(frames_to_launch(), 9) << "the launch at 1.15 s";
    EXPECT_FLOAT_EQ(cannon->Value_indicator, 1.25f);
    EXPECT_EQ(Save_Storehold::Know_parameter(P::Super_shot_range_lvl), 0);
    const Vec3 forward = cannon->transform().forward();
    // The normal 210 times the super shot's factor of 1.25.
    for (Rigid_body* body : figure.bodies) expect_near(body->pending_force(), forward * 262.5f, 1e-4f);
}

TEST_F(Cannon_shot, TheForceGrowsWithThePowerUpgradeAndItsSpreadIsDrawnOncePerShot) {
    Save_Storehold::Save_parameter(P::Power_lvl, 3, 3);
    fire_at(0.5f);
    // Fatal on failure, because the forces read below exist only once the figure is launched.
    ASSERT_GT(frames_to_launch(), 0);
    const Vec3 first = figure.bodies.front()->pending_force();
    // Compared exactly: a spread drawn for each body would give the limbs different forces and
    // pull them apart.
    for (Rigid_body* body : figure.bodies) EXPECT_EQ(body->pending_force(), first);
    // (1 + 5 x 3 / 100) x 200 = 230, spread by up to 20 percent.
    EXPECT_GE(first.length(), 184 - 1e-3f);
    // 230 x 0.8 = 184 and 230 x 1.2 = 276.
    EXPECT_LE(first.length(), 276 + 1e-3f);
    // The barrel's direction has length 1, so this product equals the force's length only if both
    // point the same way.
    const float along = dot(first, cannon->transform().forward());
    EXPECT_NEAR(along, first.length(), 1e-3f) << "along the barrel";
}

TEST_F(Cannon_shot, TheFireButtonFiresTheScenesCannonAndTheLaunchWaitsWhileTimeStands) {
    // The button is handed no cannon and has to find the scene's own.
    auto& button = world.object("Fire_button").add_component<Fire_cannon_button>();
    world.step_frames(1);
    button.Fire_cannon();
    EXPECT_FALSE(cannon->Start_bool);
    // Lets the turn finish first, so that only the delay before the launch meets the stopped time.
    world.step_frames(10);
    world.engine().time().time_scale = 0;
    // After one frame the indicator has hardly left 0, so this is a super shot, due after 1.15 s
    // or 69 frames. A hundred would be plenty if the delay ignored the time scale.
    world.step_frames(100);
    EXPECT_FALSE(figure.root->active_self());
    world.engine().time().time_scale = 1;
    EXPECT_GT(frames_to_launch(), 0);
}

}  // namespace

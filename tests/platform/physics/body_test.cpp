/*
 * Checks how a Rigid_body answers forces, drag, gravity and changes made from code, and how its
 * pose and its Transform keep in step. Each test builds a small world of its own and advances it
 * in frames of k_step, 0.02 s, so the expected values can be worked out by hand. The first group
 * compares velocities after a few steps, the Transform_sync group looks at which side moves the
 * other, and the last test runs a larger scene repeatedly and compares pose hashes.
 */
#include <gtest/gtest.h>

#include "support/fixed_step.h"
#include "support/physics_builders.h"
#include "support/vec_expect.h"

using namespace platform;
using namespace test_support;

namespace {

using test_support::k_step;

// Gravity would add 9.81 x 0.02 = 0.1962 to the velocity in each step and angular drag would slow
// the spin, so both are off here and a test turns on what it needs. The object is made in w, so
// the reference must not be used after w is gone.
Rigid_body& floating_body(Test_world& w, float mass) {
    auto& rb = *ball(w, "B", {0, 0, 0}, 0.5f, mass).get_component<Rigid_body>();
    rb.set_use_gravity(false);
    rb.set_angular_drag(0);
    return rb;
}

TEST(Rigid_body, EachForceModeChangesTheVelocityByItsRule) {
    const float m = 2;
    const Vec3 v{3, -1, 4};
    struct Case {
        Force_mode mode;
        const char* name;
        // A zero at_once marks the modes that wait for the step, and the loop branches on it. For
        // the x part of 3: a force gives 3 / 2 x 0.02 = 0.03, an acceleration leaves out the mass
        // for 3 x 0.02 = 0.06, an impulse leaves out the time for 3 / 2 = 1.5, and a velocity
        // change is taken as it is.
        Vec3 at_once, after_one_step;
    };
    // A push of (3, -1, 4) on 2 kg, over one step of 0.02 s where it lasts.
    for (const Case& c : {Case{Force_mode::force, "force", {}, {0.03f, -0.01f, 0.04f}},
                          Case{Force_mode::acceleration, "acceleration", {}, {0.06f, -0.02f, 0.08f}},
                          Case{Force_mode::impulse, "impulse", {1.5f, -0.5f, 2}, {1.5f, -0.5f, 2}},
                          Case{Force_mode::velocity_change, "velocity change", v, v}}) {
        SCOPED_TRACE(c.name);
        Test_world w;
        Rigid_body& rb = floating_body(w, m);
        rb.add_force(v, c.mode);
        if (c.at_once != Vec3{}) {
            EXPECT_FLOAT_EQ(rb.velocity().x, c.at_once.x);
            EXPECT_FLOAT_EQ(rb.velocity().y, c.at_once.y);
            EXPECT_FLOAT_EQ(rb.velocity().z, c.at_once.z);
        } else {
            EXPECT_EQ(rb.velocity(), Vec3{}) << "a continuous push waits for the physics step";
        }
        w.step_frames(1, k_step);
        expect_near(rb.velocity(), c.after_one_step, 1e-6f);
        w.step_frames(1, k_step);
        expect_near(rb.velocity(), c.after_one_step, 1e-6f);  // pushes last one step only
    }
}

TEST(Rigid_body, ForcesAddUpWithinAStepAndGravityJoinsThem) {
    Test_world w;
    Rigid_body& rb = floating_body(w, 4);
    rb.set_use_gravity(true);
    // With no mode given a push is a force, so these two are divided by the mass of 4, while the
    // acceleration after them goes in undivided.
    rb.add_force({8, 0, 0});
    rb.add_force({0, 0, 8});
    rb.add_force({1, 0, 0}, Force_mode::acceleration);
    w.step_frames(1, k_step);
    // (8 / 4 + 1, -9.81, 8 / 4) for 0.02 s.
    expect_near(rb.velocity(), Vec3{0.06f, -0.1962f, 0.04f}, 1e-6f);
}

TEST(Rigid_body, KinematicBodiesIgnorePushesAndVelocity) {
    Test_world w;
    Rigid_body& rb = floating_body(w, 1);
    rb.set_kinematic(true);
    for (Force_mode mode : {Force_mode::force, Force_mode::impulse, Force_mode::velocity_change})
        rb.add_force({5, 0, 0}, mode);
    rb.set_velocity({5, 0, 0});
    w.step_frames(3, k_step);
    EXPECT_EQ(rb.transform().position(), Vec3{});
    EXPECT_EQ(rb.velocity(), Vec3{});
    // What was pushed or set while the body was kinematic is dropped, not stored, so none of it
    // may appear once the body is dynamic.
    rb.set_kinematic(false);
    EXPECT_EQ(rb.velocity(), Vec3{}) << "a body made dynamic starts at rest";
}

TEST(Rigid_body, DragDividesTheVelocityOncePerStep) {
    struct Case {
        float drag, angular_drag;
        Vec3 velocity, spin;  // after one step of 0.02 s from (10, 0, -5) and (0, 3, 0)
    };
    // Divided by 1 + 2 x 0.02 = 1.04, the spin by 1 + 1 x 0.02 = 1.02; no drag keeps either.
    for (const Case& c :
         {Case{0, 0, {10, 0, -5}, {0, 3, 0}}, Case{2, 0, {9.615385f, 0, -4.807692f}, {0, 3, 0}},
          Case{0, 1, {10, 0, -5}, {0, 2.941176f, 0}},
          Case{2, 1, {9.615385f, 0, -4.807692f}, {0, 2.941176f, 0}}}) {
        SCOPED_TRACE(testing::Message() << "drag " << c.drag << ", angular " << c.angular_drag);
        Test_world w;
        Rigid_body& rb = floating_body(w, 1);
        rb.set_drag(c.drag);
        rb.set_angular_drag(c.angular_drag);
        rb.set_velocity({10, 0, -5});
        rb.set_angular_velocity({0, 3, 0});
        w.step_frames(1, k_step);
        expect_near(rb.velocity(), c.velocity, 1e-5f);
        expect_near(rb.angular_velocity(), c.spin, 1e-5f);
        // Without drag the velocity would still be (10, 0, -5) after ten steps, so the decay check
        // below fits only the cases with a drag of 2.
        if (c.drag == 0) continue;
        w.step_frames(9, k_step);
        expect_near(rb.velocity(), Vec3{6.755642f, 0, -3.377821f}, 1e-4f);  // by 1.04^10 = 1.480244
    }
}

TEST(Rigid_body, StateSetWhileOutOfTheWorldIsKept) {
    Test_world w;
    Rigid_body& rb = floating_body(w, 1);
    rb.set_enabled(false);
    EXPECT_FALSE(rb.in_world());
    // A velocity set while disabled is kept for the body's return, but an impulse is lost. Had the
    // impulse counted, x would come back as 1 + 100 / 1 = 101.
    rb.set_velocity({1, 2, 3});
    rb.add_force({100, 0, 0}, Force_mode::impulse);  // ignored while disabled
    w.step_frames(5, k_step);
    EXPECT_EQ(rb.transform().position(), Vec3{}) << "a disabled body does not move";
    rb.set_enabled(true);
    EXPECT_EQ(rb.velocity(), (Vec3{1, 2, 3}));
    w.step_frames(1, k_step);
    expect_near(rb.transform().position(), Vec3{0.02f, 0.04f, 0.06f}, 1e-5f);
}

TEST(Rigid_body, GravityFlagAndWorldGravity) {
    Test_world w;
    Rigid_body& falling = floating_body(w, 1);
    falling.set_use_gravity(true);
    auto& still = *ball(w, "S", {5, 0, 0}).get_component<Rigid_body>();
    still.set_use_gravity(false);
    // Gravity changes after both bodies were made, so it has to reach bodies already in the world
    // and still respect their flags: 2 x 0.02 = 0.04 along z for one, nothing for the other.
    physics(w).set_gravity({0, 0, 2});
    w.step_frames(1, k_step);
    expect_near(falling.velocity(), Vec3{0, 0, 0.04f}, 1e-6f);
    EXPECT_EQ(still.velocity(), Vec3{});
}

TEST(Transform_sync, DynamicBodiesWriteTheirPoseAndJumpWhenMovedFromCode) {
    Test_world w;
    Rigid_body& rb = floating_body(w, 1);
    rb.set_velocity({1, 0, 0});
    w.step_frames(10, k_step);
    expect_near(rb.transform().position(), Vec3{0.2f, 0, 0}, 1e-5f);

    // Writing the transform from outside moves the body there at once. The next step starts from
    // the new place and adds 1 x 0.02 along x, where a body that ignored the write would go on
    // from 0.2.
    rb.transform().set_position({0, 10, 0});
    w.step_frames(1, k_step);
    expect_near(rb.transform().position(), Vec3{0.02f, 10, 0}, 1e-5f);
    SCOPED_TRACE("moving a body keeps its velocity");
    expect_near(rb.velocity(), Vec3{1, 0, 0}, 1e-6f);
}

TEST(Transform_sync, DynamicBodyUnderAMovingParentKeepsItsWorldPose) {
    Test_world w;
    Scene_object& parent = w.object("Parent");
    Scene_object& child = w.engine().create_child(parent, "Child");
    child.transform().set_local_position({0, 1, 0});
    auto& rb = child.add_component<Rigid_body>();
    rb.set_use_gravity(false);
    child.add_component<Sphere_collider>();
    w.step_frames(1, k_step);
    // By the hierarchy alone the child would now go to (5, 1, 0) and turn with its parent. A
    // dynamic body's own world pose wins instead, so the child has to end where it was, at (0, 1,
    // 0).
    parent.transform().set_position({5, 0, 0});
    parent.transform().set_rotation(Quat::euler(0, 90, 0));
    w.step_frames(2, k_step);
    expect_near(child.transform().position(), Vec3{0, 1, 0}, 1e-4f);
    // The w of a rotation is the cosine of half its angle: 1 means no turn, while the parent's
    // quarter turn would give about 0.707.
    EXPECT_NEAR(child.transform().rotation().w, 1, 1e-4f);
}

TEST(Transform_sync, KinematicBodiesFollowTheirTransformsAndParents) {
    Test_world w;
    Scene_object& parent = w.object("Parent");
    Scene_object& platform_object = w.engine().create_child(parent, "Platform");
    platform_object.add_component<Rigid_body>().set_kinematic(true);
    platform_object.add_component<Box_collider>().set_size({2, 0.2f, 2});
    // The vertical line asks the physics world where the platform stands, not its Transform, so it
    // shows whether the collider really followed.
    auto hits_at = [&](float x) {
        auto hit = physics(w).line_cast({x, 5, 0}, {x, -5, 0});
        return hit && hit->collider->object().name() == "Platform";
    };
    EXPECT_TRUE(hits_at(0));
    parent.transform().set_position({10, 0, 0});
    w.step_frames(1, k_step);
    EXPECT_FALSE(hits_at(0));
    EXPECT_TRUE(hits_at(10));
    // Ten units within one step of 0.02 s make 500 units a second.
    EXPECT_NEAR(platform_object.get_component<Rigid_body>()->velocity().x, 10 / k_step, 1e-2f)
        << "a kinematic body moves with the speed of its transform's change";
}

TEST(Transform_sync, KinematicBodyPushesADynamicOne) {
    Test_world w;
    // The pusher's leading face starts at -1.2 + 0.5 = -0.7, clear of the ball's near side at
    // -0.5. Twenty moves of 0.05 take the face to 0.3, through where the ball began, so the ball
    // has to give way.
    Scene_object& pusher = body_box(w, "Pusher", {-1.2f, 0, 0}, {1, 1, 1});
    pusher.get_component<Rigid_body>()->set_kinematic(true);
    Rigid_body& ball_body = *ball(w, "Ball", {0, 0, 0}, 0.5f).get_component<Rigid_body>();
    ball_body.set_use_gravity(false);
    for (int i = 0; i < 20; ++i) {
        // The move is repeated before each step, because a kinematic body has speed only from its
        // transform's change: 0.05 in 0.02 s is 2.5 units a second, well above the 1.0 asked of
        // the ball.
        pusher.transform().translate({0.05f, 0, 0});
        w.step_frames(1, k_step);
    }
    EXPECT_GT(ball_body.transform().position().x, 0.3f);
    EXPECT_GT(ball_body.velocity().x, 1.0f);
}

// A platform that stands still keeps nothing awake; moved, it wakes and carries what rests on it.
TEST(Transform_sync, AStillKinematicBodyLetsWhatRestsOnItSleep) {
    Test_world w;
    // The platform's top lies at -0.1 + 0.1 = 0 and the crate's underside at 0.5 - 0.5 = 0, so the
    // crate starts out resting and has no fall to recover from before it can sleep.
    Scene_object& platform_object = body_box(w, "Platform", {0, -0.1f, 0}, {4, 0.2f, 4});
    platform_object.get_component<Rigid_body>()->set_kinematic(true);
    Rigid_body& crate = *body_box(w, "Crate", {0, 0.5f, 0}, {1, 1, 1}).get_component<Rigid_body>();
    w.step_frames(200, k_step);  // 4 s: Bullet lets a body at rest sleep after 2
    EXPECT_TRUE(crate.is_sleeping());
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);

    // 25 moves of 0.02 raise the platform by 0.5, which should take the crate's centre from 0.5 to
    // 1.0. A crate left asleep would stay behind.
    for (int i = 0; i < 25; ++i) {
        platform_object.transform().translate({0, 0.02f, 0});
        w.step_frames(1, k_step);
    }
    EXPECT_FALSE(crate.is_sleeping());
    EXPECT_NEAR(crate.transform().position().y, 1.0f, 0.05f) << "lifted half a unit with it";
}

// Twenty boxes and balls tumbling onto a floor, for a number of steps.
std::uint64_t tumble(float nudge) {
    Test_world w;
    static_box(w, "Floor", {0, -0.5f, 0}, {20, 1, 20});
    for (int i = 0; i < 20; ++i) {
        // The remainders spread the bodies over four places in x and three in z, each 0.6 higher
        // than the last, so they land on one another and make many contacts. Body 13, for example,
        // starts at (0.7, 8.8, 0.4) when nudge is 0.
        Vec3 p{static_cast<float>(i % 4) * 0.7f + nudge, 1.0f + static_cast<float>(i) * 0.6f,
               static_cast<float>(i % 3) * 0.4f};
        auto& o = i % 2 ? ball(w, "Ball", p, 0.3f) : body_box(w, "Box", p, {0.5f, 0.4f, 0.6f});
        o.get_component<Rigid_body>()->set_angular_velocity({0.1f * static_cast<float>(i), 0, 1});
    }
    w.step_frames(150, k_step);
    return physics(w).pose_hash();
}

TEST(Physics_world, TheSameRunGivesTheSamePosesBitForBit) {
    // Each call to tumble() builds a fresh world, so equal hashes mean the result does not hang on
    // what an earlier run left behind.
    const std::uint64_t first = tumble(0);
    EXPECT_EQ(tumble(0), first);
    EXPECT_NE(tumble(1e-3f), first) << "the hash sees a small difference";
}

}  // namespace

/*
 * Tests hinge and cone-twist joints: the limits they enforce, how firmly they hold two bodies or a
 * body and the world together, and what becomes of them when the connected body is destroyed or
 * has only a trigger. The tests configure a joint, step the world and then ask whether it is
 * linked, so the link is checked after stepping and not straight after set-up. Poses are compared
 * with small tolerances, as a joint may give slightly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/joint.h"
#include "support/contact_recorder.h"
#include "support/physics_builders.h"
#include "support/fixed_step.h"

using namespace platform;
using namespace test_support;

namespace {

using test_support::k_step;

// Signed turn of `q` about the x axis, in degrees.
float turn_about_x(Quat q) {
    // A turn by a about x has x = sin(a/2) and w = cos(a/2), so 60 degrees gives 0.5 and 0.866,
    // and twice the arctangent is 60 again. This presumes that w is not negative: the negated
    // quaternion stands for the same turn but would read -300.
    return 2 * std::atan2(q.x, q.w) * k_rad_to_deg;
}

TEST(Hinge_joint, TurnsOnlyAboutItsAxisAndStopsAtItsLimits) {
    Test_world w;
    Scene_object& door = body_box(w, "Door", {0, 0, 0}, {0.2f, 1, 1});
    auto& rb = *door.get_component<Rigid_body>();
    rb.set_use_gravity(false);
    auto& hinge = door.add_component<Hinge_joint>();  // to the world
    hinge.set_axis({1, 0, 0});
    hinge.set_anchor({0, 0.5f, 0});
    hinge.set_limits(-10, 60);
    w.step_frames(1, k_step);
    ASSERT_TRUE(hinge.linked());

    // The widest turn reached within a second after a spin.
    auto swing = [&](Vec3 spin, bool widest_positive) {
        rb.set_angular_velocity(spin);
        // Starts from zero, so the second swing, which begins on the positive side, records only
        // how far the door gets below zero. The extreme is kept because the door need not still be
        // at its limit when the second is over.
        float widest = 0;
        for (int i = 0; i < 50; ++i) {
            w.step_frames(1, k_step);
            float a = turn_about_x(door.transform().rotation());
            widest = widest_positive ? std::max(widest, a) : std::min(widest, a);
        }
        return widest;
    };
    EXPECT_NEAR(swing({4, 3, 0}, true), 60, 3);  // the y part of the spin is not allowed
    const Quat q = door.transform().rotation();
    // With y and z near zero the rotation is purely about x, so the y part of the spin left no
    // trace.
    EXPECT_NEAR(q.y, 0, 0.01f);
    EXPECT_NEAR(q.z, 0, 0.01f);
    EXPECT_NEAR(distance(door.transform().transform_point({0, 0.5f, 0}), Vec3{0, 0.5f, 0}), 0,
                0.01f)
        << "the anchor stays where it was";
    EXPECT_NEAR(swing({-4, 0, 0}, false), -10, 3);
}

TEST(Cone_twist_joint, KeepsTwoBodiesTogetherWithinTheCone) {
    Test_world w;
    Scene_object& upper = body_box(w, "Upper", {0, 0, 0}, {0.3f, 1, 0.3f});
    Scene_object& lower = body_box(w, "Lower", {0, -1.1f, 0}, {0.3f, 1, 0.3f});
    upper.get_component<Rigid_body>()->set_use_gravity(false);
    lower.get_component<Rigid_body>()->set_use_gravity(false);
    auto& joint = lower.add_component<Cone_twist_joint>();
    joint.set_connected_body(upper.get_component<Rigid_body>());
    // The anchor lies 0.55 above the lower box's centre, at y = -1.1 + 0.55 = -0.55. That is the
    // point 0.55 below the upper box's centre, midway in the 0.1 gap between the boxes, and the
    // two ends compared below are this same point seen from each body.
    joint.set_anchor({0, 0.55f, 0});
    joint.set_axis({0, 1, 0});
    joint.set_secondary_axis({1, 0, 0});
    joint.set_limits(30, 30, 10);
    auto& log = lower.add_component<Contact_recorder>();

    lower.get_component<Rigid_body>()->set_angular_velocity({0, 0, 8});
    // Pulls the upper body away from the lower one, so the joint has to drag the lower one along
    // while it also stops the swing.
    upper.get_component<Rigid_body>()->set_velocity({0, 2, 0});
    w.step_seconds(1, k_step);
    ASSERT_TRUE(joint.linked());
    Vec3 on_lower = lower.transform().transform_point({0, 0.55f, 0});
    Vec3 on_upper = upper.transform().transform_point({0, -0.55f, 0});
    EXPECT_LT(distance(on_lower, on_upper), 0.02f);
    float bend = angle_between(lower.transform().up(), upper.transform().up());
    // The limit is 30 degrees with 3 allowed for give. The lower bound makes sure the bodies did
    // bend, since a joint that locked them rigidly would pass the upper bound too.
    EXPECT_LT(bend, 33);
    EXPECT_GT(bend, 20) << "it swung until the cone stopped it";
    EXPECT_EQ(log.count(Contact_recorder::Kind::collision_enter), 0)
        << "joined bodies do not collide";
}

TEST(Joint, ADestroyedConnectedBodyFreesTheJointAndItDoesNotFallBackToTheWorld) {
    Test_world w;
    Scene_object& anchor = body_box(w, "Anchor", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    anchor.get_component<Rigid_body>()->set_kinematic(true);
    Scene_object& hanging = body_box(w, "Hanging", {0, -1, 0}, {0.5f, 0.5f, 0.5f});
    auto& joint = hanging.add_component<Cone_twist_joint>();
    joint.set_connected_body(anchor.get_component<Rigid_body>());
    joint.set_anchor({0, 0.5f, 0});
    w.step_seconds(1, k_step);
    EXPECT_NEAR(hanging.transform().position().y, -1, 0.05f) << "held by the kinematic anchor";
    w.engine().destroy(anchor);
    w.step_seconds(1, k_step);
    EXPECT_FALSE(joint.linked());
    // A joint that had tied itself to the world instead would keep the body near -1. One second of
    // falling takes it about 4.9 lower, well past -4.
    EXPECT_LT(hanging.transform().position().y, -4) << "free fall";
}

// A kinematic anchor with no solid collider of its own (a trigger alone) is not in Bullet's world
// until a joint needs it; then it joins and holds.
TEST(Joint, AnAnchorOfTriggersAloneJoinsTheWorldToHold) {
    Test_world w;
    Scene_object& anchor = trigger_box(w, "Anchor", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    anchor.add_component<Rigid_body>().set_kinematic(true);
    Scene_object& hanging = body_box(w, "Hanging", {0, -1, 0}, {0.5f, 0.5f, 0.5f});
    w.step_frames(1, k_step);
    // Counted after a step but before the joint exists, so that a rise of exactly one can be put
    // down to the anchor's body. The hanging box falls freely during that step, by a few
    // thousandths of a unit, which the 0.05 tolerance at the end absorbs.
    const size_t objects = physics(w).bullet_object_count();
    auto& joint = hanging.add_component<Cone_twist_joint>();
    joint.set_connected_body(anchor.get_component<Rigid_body>());
    joint.set_anchor({0, 0.5f, 0});
    w.step_seconds(1, k_step);
    EXPECT_TRUE(joint.linked());
    EXPECT_EQ(physics(w).bullet_object_count(), objects + 1) << "the anchor's body joined";
    EXPECT_NEAR(hanging.transform().position().y, -1, 0.05f) << "held";
}

}  // namespace

/*
 * Follows one bystander from the shipped template through its two states: posed by animation, then
 * limp under physics. A rock is thrown first to show which colliders are solid while it stands;
 * then the ragdoll is switched on with a player nearby, and the limbs are watched until they
 * sleep. All stepping uses the fixed physics step.
 */
#include <gtest/gtest.h>

#include "course/ragdoll_active.h"
#include "game/game_types.h"
#include "platform/physics/ragdoll_figure.h"
#include "support/contact_recorder.h"
#include "support/physics_builders.h"
#include "support/shipped_templates.h"
#include "support/fixed_step.h"

using namespace platform;
using namespace test_support;

namespace {

using test_support::k_step;

TEST(Bystander, StandsAnimatedUntilItGoesLimpThenFallsAndComesToRest) {
    Test_world w;
    static_box(w, "Floor", {0, -0.5f, 0}, {40, 1, 40});
    Shipped_templates templates(game_registry());
    Scene_object& bystander = templates.spawn(w, "bystander", {0, 0, 0});
    auto* ragdoll = bystander.get_component<Ragdoll_active>();
    ASSERT_NE(ragdoll, nullptr);
    Ragdoll_figure figure = ragdoll_figure_parts(bystander.transform().find("Body")->object());
    ASSERT_EQ(figure.bodies.size(), 11u);
    ASSERT_EQ(ragdoll->Rigidbody_array.size(), 11u);
    // The template must list the limbs in the same order as the figure's parts; index 2 is the
    // head, which the checks below rely on.
    EXPECT_EQ(ragdoll->Rigidbody_array[2].get(), figure.bodies[2]) << "the template's references";
    EXPECT_NEAR(figure.bodies[10]->transform().position().y, 0.22f, 1e-4f)
        << "standing on its feet";

    Scene_object& rock = ball(w, "Rock", {0, 1, -3}, 0.2f);
    // From z = -3 at 8 units a second the rock reaches the bystander in under 0.4 s, well inside
    // the second stepped below.
    rock.get_component<Rigid_body>()->set_velocity({0, 0, 8});
    auto& log = rock.add_component<Contact_recorder>();
    const Vec3 head_at_start = figure.bodies[2]->transform().position();
    w.step_seconds(1, k_step);
    EXPECT_FALSE(ragdoll->Active_bool);
    ASSERT_TRUE(ragdoll->Anim);
    EXPECT_TRUE(ragdoll->Anim->is_in_state("Idle"));
    EXPECT_EQ(figure.bodies[2]->transform().position(), head_at_start) << "posed, not falling";
    EXPECT_EQ(log.count(Contact_recorder::Kind::collision_enter, "Bystander"), 1)
        << "the rock strikes the base capsule";
    for (Rigid_body* limb : figure.bodies)
        EXPECT_EQ(log.count(Contact_recorder::Kind::collision_enter, limb->object().name()), 0)
            << "the limbs are intangible";

    Scene_object& player = w.object("Player");
    // The player stands on the negative z side, so a push away from it shows as positive z
    // velocity.
    player.transform().set_position({0, 1, -3});
    ragdoll->Active_change(true, &player.transform());
    // Going limp hands the figure over: the standing capsule and the animator must both be off, or
    // they would work against the falling limbs.
    EXPECT_FALSE(bystander.get_component<Collider>()->enabled());
    EXPECT_FALSE(ragdoll->Anim->enabled());
    w.step_frames(1, k_step);
    EXPECT_GT(figure.bodies[0]->velocity().z, 0.4f) << "pushed away from the player";

    // It comes to rest within about 8 s; the exact second moves with any change of the physics.
    w.step_seconds(10, k_step);
    for (Rigid_body* limb : figure.bodies) {
        EXPECT_TRUE(limb->is_sleeping()) << limb->object().name();
        // A limb at or below 0 would have sunk into the floor, whose top is at that height.
        EXPECT_GT(limb->transform().position().y, 0);
    }
    EXPECT_LT(figure.bodies[2]->transform().position().y, 0.5f) << "the head came down";
}

}  // namespace

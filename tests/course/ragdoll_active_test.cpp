/*
 * Puts a character of one base body and three limbs through Ragdoll_active's switches between
 * animated and limp, and checks bodies, colliders and animator after each. The fixture wires
 * everything on an inactive object; start() then activates it, so whatever a test sets on the
 * ragdoll first is in place when the component starts. After that the tests call Active_change and
 * step the world where motion matters.
 */
#include <gtest/gtest.h>

#include "course/ragdoll_active.h"
#include "support/physics_builders.h"
#include "support/fixed_step.h"

using namespace platform;
using namespace test_support;

namespace {

using test_support::k_step;

// A character at (2, 0, 0) with an animation controller, one base collider on a base body,
// and three limbs.
struct Character : ::testing::Test {
    Character() : root(w.inactive_object("Character")) {
        root.transform().set_position({2, 0, 0});
        animator = &root.add_component<Animator>();
        animator->add_state("Idle", 1, true);
        base_body = &root.add_component<Rigid_body>();
        base_collider = &root.add_component<Capsule_collider>();
        ragdoll = &root.add_component<Ragdoll_active>();
        ragdoll->Anim = animator;
        ragdoll->Collider_base_array = {base_collider};
        ragdoll->Rigidbody_base_array = {base_body};
        for (int i = 0; i < 3; ++i) {
            Scene_object& limb = w.engine().create_child(root, "Limb" + std::to_string(i));
            // The limbs sit at heights 0, 0.5 and 1, so limbs[2] is the one expected 1 above the
            // root.
            limb.transform().set_local_position({0, 0.5f * static_cast<float>(i), 0});
            limbs.push_back(&limb.add_component<Rigid_body>());
            limbs.back()->set_mass(0.5f);
            auto& sphere = limb.add_component<Sphere_collider>();
            // A radius of 0.2 at a spacing of 0.5 leaves a gap of 0.1 between neighbours, so the
            // spheres do not overlap when they become tangible.
            sphere.set_radius(0.2f);
            colliders.push_back(&sphere);
            ragdoll->Rigidbody_array.push_back(limbs.back());
            ragdoll->Collider_array.push_back(colliders.back());
        }
    }
    void start() {
        root.set_active(true);
        w.step_frames(1, 0.001f);  // starts, no physics step
    }
    // Limp: limbs free and tangible, base frozen and intangible, controller off.
    void expect_limp(bool limp) {
        EXPECT_EQ(ragdoll->Active_bool, limp);
        EXPECT_EQ(animator->enabled(), !limp);
        EXPECT_EQ(base_collider->enabled(), !limp);
        EXPECT_EQ(base_body->is_kinematic(), limp);
        EXPECT_EQ(base_body->use_gravity(), !limp);
        for (size_t i = 0; i < limbs.size(); ++i) {
            EXPECT_EQ(limbs[i]->is_kinematic(), !limp);
            EXPECT_EQ(limbs[i]->use_gravity(), limp);
            EXPECT_EQ(colliders[i]->enabled(), limp);
        }
    }
    // Must stay declared before root: members are initialised in declaration order, and root is
    // created from this world.
    Test_world w;
    Scene_object& root;
    Animator* animator;
    Rigid_body* base_body;
    Collider* base_collider;
    Ragdoll_active* ragdoll;
    // Index i means the same limb here, in colliders and in the ragdoll's two limb arrays, as one
    // loop fills all four.
    std::vector<Rigid_body*> limbs;
    std::vector<Collider*> colliders;
};

TEST_F(Character, StartsAnimatedWithLimbsFrozenAndIntangible) {
    start();
    EXPECT_FALSE(ragdoll->Active_bool);
    for (size_t i = 0; i < limbs.size(); ++i) {
        EXPECT_TRUE(limbs[i]->is_kinematic());
        EXPECT_FALSE(colliders[i]->enabled());
    }
    EXPECT_TRUE(base_collider->enabled()) << "the base is left as the scene set it";
    w.step_seconds(1, k_step);
    Vec3 on_character = limbs[2]->transform().position() - root.transform().position();
    EXPECT_NEAR(on_character.y, 1, 1e-4f) << "the limbs keep their place on the character";
    // One second of free fall covers about 4.9 units, so -1 leaves a wide margin.
    EXPECT_LT(root.transform().position().y, -1) << "while its dynamic base body falls";
}

TEST_F(Character, StartRagdollMakesItLimpFromTheFirstFrame) {
    ragdoll->Start_ragdoll = true;
    start();
    expect_limp(true);
    w.step_seconds(1, k_step);
    EXPECT_LT(limbs[0]->transform().position().y, -2) << "the limbs fall";
}

TEST_F(Character, EachSwitchAppliesInFullAndASwitchToTheCurrentStateDoesNothing) {
    start();
    // Switched off by hand as a marker: applying the animated state would switch it on again.
    base_collider->set_enabled(false);
    ragdoll->Active_change(false);  // never limp: nothing happens
    EXPECT_FALSE(base_collider->enabled());
    // Restored first, or the limp check below would find it off whether or not the switch had done
    // its work.
    base_collider->set_enabled(true);

    ragdoll->Active_change(true);
    expect_limp(true);
    colliders[1]->set_enabled(false);
    ragdoll->Active_change(true);
    EXPECT_FALSE(colliders[1]->enabled()) << "a second switch to rag-doll does nothing";

    ragdoll->Active_change(false);
    expect_limp(false);
    ragdoll->Active_change(true);
    expect_limp(true);
}

TEST_F(Character, GoingLimpWithAPlayerPushesEveryLimbForOnePhysicsStep) {
    start();
    Scene_object& player = w.object("Player");
    ragdoll->Active_change(true, &player.transform());
    // Read before stepping, because the physics step uses up the pending force.
    for (Rigid_body* limb : limbs) EXPECT_EQ(limb->pending_force(), (Vec3{2000, 7000, 0}));
    w.step_frames(1, k_step);
    for (Rigid_body* limb : limbs) {
        Vec3 v = limb->velocity();
        // (2000, 7000) for 0.02 s on 0.5 kg, less 0.02 s of gravity: (80, 280 - 0.1962).
        EXPECT_NEAR(v.x, 80, 1e-3f);
        EXPECT_NEAR(v.y, 279.8038f, 1e-3f);
        EXPECT_EQ(limb->pending_force(), Vec3{});
    }
    // Already limp: the switch does nothing, the push still comes.
    ragdoll->Active_change(true, &player.transform());
    EXPECT_EQ(limbs[0]->pending_force(), (Vec3{2000, 7000, 0}));
}

TEST_F(Character, MissingPartsAreSkipped) {
    start();
    ragdoll->Active_change(false, nullptr);
    ragdoll->Active_change(true, nullptr);  // no player: no push
    for (Rigid_body* limb : limbs) EXPECT_EQ(limb->pending_force(), Vec3{});
    // Back to animated, so that the next call is a real switch and not a repeat.
    ragdoll->Active_change(false);
    w.engine().destroy(*animator);
    // The fixture's raw pointers to the animator and this body must not be used from here on,
    // which rules out expect_limp; the checks below read colliders and limbs[2] instead. The
    // ragdoll's body array still has its entry for this limb, while Anim is cleared explicitly.
    w.engine().destroy(*limbs[0]);
    w.step_frames(1, 0.001f);
    ragdoll->Anim = Ref<Animator>{};
    ragdoll->Active_change(true, &w.object("Player").transform());
    EXPECT_TRUE(colliders[0]->enabled()) << "the collider of a limb without a body still switches";
    EXPECT_TRUE(colliders[2]->enabled());
    EXPECT_FALSE(limbs[2]->is_kinematic());
}

}  // namespace

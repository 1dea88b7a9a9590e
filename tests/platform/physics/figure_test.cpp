/*
 * Tests the jointed figure spawned from the shipped template: its make-up, how it survives hard
 * throws at a thin wall and a floor, and whether a throw can be repeated exactly. The figure comes
 * back as lists of bodies, colliders and joints, with the pelvis as the first body. Joint_gaps
 * must be built while the figure is still in its spawned pose, because it takes that pose as the
 * closed state against which later stretching is measured.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/joint.h"
#include "platform/physics/ragdoll_figure.h"
#include "support/physics_builders.h"
#include "support/shipped_templates.h"
#include "support/fixed_step.h"

using namespace platform;
using namespace test_support;

namespace {

using test_support::k_step;
constexpr float k_wall_face = 9.9f;  // a wall 0.2 thick centred at z = 10

// How far apart the two ends of each joint are: the anchor on the joint's body and the point
// of the connected body that coincided with it at rest.
struct Joint_gaps {
    // Sends each anchor to world space and then into the connected body's local space, so the
    // stored point travels with that body. It keeps plain pointers to the joints, so the figure
    // has to outlive it, and every joint needs a connected body.
    explicit Joint_gaps(const Ragdoll_figure& f) {
        for (Joint* j : f.joints) {
            Vec3 anchor = j->transform().transform_point(j->anchor());
            ends.push_back({j, j->connected_body()->transform().inverse_transform_point(anchor)});
        }
    }
    // Brings both ends back to world space at the current poses and returns the largest distance
    // between them; a figure without joints gives 0.
    float widest() const {
        float w = 0;
        for (auto& [joint, on_other] : ends) {
            Vec3 a = joint->transform().transform_point(joint->anchor());
            Vec3 b = joint->connected_body()->transform().transform_point(on_other);
            w = std::max(w, distance(a, b));
        }
        return w;
    }
    std::vector<std::pair<Joint*, Vec3>> ends;
};

// A copy of the figure template with its pelvis at `position`.
Ragdoll_figure figure(Test_world& w, Vec3 position) {
    // Created on the first call and kept for the later ones, so the templates are set up once
    // while each call still spawns its own figure into the given world.
    static Shipped_templates templates(platform_registry());
    return ragdoll_figure_parts(templates.spawn(w, "figure", position));
}

TEST(Ragdoll_figure, HasElevenBodiesJoinedWithLimits) {
    Test_world w;
    Ragdoll_figure f = figure(w, {0, 2, 0});
    EXPECT_EQ(f.bodies.size(), 11u);
    EXPECT_EQ(f.colliders.size(), 11u);
    // Ten joints are the fewest that can hold eleven bodies together in one piece.
    EXPECT_EQ(f.joints.size(), 10u);
    EXPECT_EQ(f.bodies[0]->transform().position(), (Vec3{0, 2, 0}))
        << "the figure's origin is its pelvis";
    w.step_frames(1, k_step);
    for (Joint* j : f.joints) EXPECT_TRUE(j->linked()) << j->object().name();
    for (Rigid_body* b : f.bodies) {
        EXPECT_TRUE(b->continuous());
        EXPECT_FALSE(b->self_collision());
    }
}

// Thrown at 60 units per second at a thin wall or into the floor: it holds together, does not
// pass through, and comes to rest lying on the floor.
TEST(Ragdoll_figure, ThrownHardItHoldsTogetherStopsAtThinWallsAndComesToRest) {
    // At 60 units per second a body covers 1.2 units in one step, six times the wall's thickness
    // of 0.2, so a check of positions at the end of each step alone could miss the wall entirely.
    struct Case {
        const char* name;
        Vec3 start, velocity, spin;
    };
    for (const Case& c : {Case{"straight at the wall", {0, 2, 0}, {0, 0, 60}, {}},
                          Case{"tumbling at the wall", {0, 2, 0}, {0, 5, 60}, {20, 5, 10}},
                          Case{"slanting at the wall", {0, 2, 0}, {20, 10, 57}, {0, 10, 0}},
                          Case{"down into the floor", {0, 8, 0}, {0, -60, 10}, {3, 0, 0}}}) {
        SCOPED_TRACE(c.name);
        Test_world w;
        static_box(w, "Floor", {0, -0.5f, 0}, {60, 1, 80});
        static_box(w, "Wall", {0, 3, 10}, {40, 6, 0.2f});
        Ragdoll_figure f = figure(w, c.start);
        Joint_gaps gaps(f);
        for (Rigid_body* b : f.bodies) {
            b->set_velocity(c.velocity);
            // Every body spins about its own centre while all share one linear velocity. The
            // figure is therefore not turning as one rigid piece, and the joints are under load
            // from the first step.
            b->set_angular_velocity(c.spin);
        }
        float widest_gap = 0, farthest_z = -100, farthest_from_pelvis = 0;
        for (int i = 0; i < 400; ++i) {
            // One step at a time, because the joints open widest for a moment around the impact
            // and a look at the end alone would miss it. The 400 steps make 8 seconds, which must
            // also be enough for the figure to fall asleep.
            w.step_frames(1, k_step);
            widest_gap = std::max(widest_gap, gaps.widest());
            const Vec3 pelvis = f.bodies[0]->transform().position();
            for (Rigid_body* b : f.bodies) {
                farthest_z = std::max(farthest_z, b->transform().position().z);
                farthest_from_pelvis =
                    std::max(farthest_from_pelvis, distance(b->transform().position(), pelvis));
            }
        }
        EXPECT_LT(farthest_z, k_wall_face) << "no limb passed into or through the wall";
        EXPECT_LT(widest_gap, 0.4f) << "the joints stretch on impact but hold";
        EXPECT_LT(farthest_from_pelvis, 1.3f) << "the figure keeps its shape";
        EXPECT_LT(gaps.widest(), 0.03f) << "at rest the joints are closed again";
        for (Rigid_body* b : f.bodies) {
            EXPECT_TRUE(b->is_sleeping())
                << b->object().name() << " still moves at " << b->velocity().length();
            EXPECT_GT(b->transform().position().y, 0)
                << b->object().name() << " is on the floor, not in it";
        }
        EXPECT_LT(f.bodies[0]->transform().position().y, 0.4f) << "lying down";
    }
}

// The two throws run in separate worlds with the same set-up and number of steps. The hashes are
// compared for equality, with no tolerance, so this asks for a repeatable simulation and not just
// a similar result.
TEST(Ragdoll_figure, TheSameThrowEndsInTheSamePose) {
    auto throw_once = [] {
        Test_world w;
        static_box(w, "Floor", {0, -0.5f, 0}, {60, 1, 80});
        Ragdoll_figure f = figure(w, {0, 2, 0});
        for (Rigid_body* b : f.bodies) b->set_velocity({3, 12, 40});
        w.step_frames(120, k_step);
        return physics(w).pose_hash();
    };
    EXPECT_EQ(throw_once(), throw_once());
}

}  // namespace

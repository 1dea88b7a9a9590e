/*
 * Checks what line and ray casts report and which colliders meet in a stepped world. Most cast
 * tests share one row of named boxes along z, and the name of the first box hit shows how the
 * layer mask, the trigger setting and the latest moves were applied. Those casts run with no step
 * in between, so a change to an object has to be visible to the very next query. The later tests
 * step the world instead, and judge collisions by where the bodies end up. Each test builds its
 * own world, so layer and trigger settings do not carry over from one test to another.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>

#include "platform/base/log.h"
#include "support/contact_recorder.h"
#include "support/physics_builders.h"
#include "support/fixed_step.h"

using namespace platform;
using namespace test_support;

namespace {

using test_support::k_step;

// Along the line from z = -10 to z = 10: a trigger, then solids on layers 0, 8, 2 (which
// default queries pass through) and a dynamic body on layer 4.
struct Line_of_objects : ::testing::Test {
    // Each box is one unit deep, so its near face lies half a unit before its centre: Wall at z =
    // -2 is entered at z = -2.5. The order along z decides the answers, because a cast returns the
    // nearest match. Trigger and Wall keep layer 0.
    Line_of_objects() {
        trigger_box(w, "Trigger", {0, 0, -6}, {1, 1, 1});
        static_box(w, "Wall", {0, 0, -2}, {1, 1, 1});
        static_box(w, "On_8", {0, 0, 1}, {1, 1, 1}).set_layer(8);
        static_box(w, "On_2", {0, 0, 4}, {1, 1, 1}).set_layer(k_ignore_queries_layer);
        body_box(w, "Body_on_4", {0, 0, 7}, {1, 1, 1}).set_layer(4);
    }
    // Casts along the whole row and reduces the result to a name, with "nothing" for a miss. With
    // the default argument the world's own trigger setting decides whether Trigger counts.
    std::string first_hit(Layer_mask mask, Query_triggers triggers = Query_triggers::use_global) {
        auto hit = physics(w).line_cast({0, 0, -10}, {0, 0, 10}, mask, triggers);
        return hit ? hit->collider->object().name() : "nothing";
    }
    Test_world w;
};

TEST_F(Line_of_objects, LineCastsFindTheFirstColliderOnTheLayersAsked) {
    // With layers 0 and 8 removed, the line passes Trigger, Wall and On_8. On_2 comes next but its
    // layer is not in the default mask, so Body_on_4 is the first match.
    const Layer_mask all_but_0_and_8 = k_default_query_layers & ~1u & ~(1u << 8);
    struct Case {
        const char* name;
        Layer_mask mask;
        Query_triggers triggers;
        bool global_triggers;
        const char* expected;
    };
    for (const Case& c : {
             Case{"default layers, triggers on", k_default_query_layers, Query_triggers::use_global,
                  true, "Trigger"},
             Case{"default layers, triggers off", k_default_query_layers,
                  Query_triggers::use_global, false, "Wall"},
             Case{"triggers ignored by the query", k_default_query_layers, Query_triggers::ignore,
                  true, "Wall"},
             Case{"triggers asked by the query", k_default_query_layers, Query_triggers::collide,
                  false, "Trigger"},
             Case{"layer 8 only", 1u << 8, Query_triggers::use_global, true, "On_8"},
             Case{"default layers skip layer 2", all_but_0_and_8, Query_triggers::use_global, true,
                  "Body_on_4"},
             Case{"layer 2 asked for", 1u << 2, Query_triggers::use_global, true, "On_2"},
             Case{"an empty layer", 1u << 5, Query_triggers::use_global, true, "nothing"},
         }) {
        SCOPED_TRACE(c.name);
        // The setting belongs to the world and outlasts a case, so each case sets it again. The
        // query's own ignore or collide overrides it, which the third and fourth cases show by
        // setting the opposite.
        physics(w).set_queries_hit_triggers(c.global_triggers);
        EXPECT_EQ(first_hit(c.mask, c.triggers), c.expected);
    }
}

TEST_F(Line_of_objects, AHitGivesThePointNormalDistanceAndBody) {
    // Trigger is also on layer 0 and stands nearer, so it must be ignored for the cast to reach
    // Wall. The near face is at -2 - 0.5 = -2.5, which is 7.5 from the start at -10, and its
    // normal points back at the start.
    auto hit = physics(w).line_cast({0, 0, -10}, {0, 0, 10}, 1u << 0, Query_triggers::ignore);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.z, -2.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1, 1e-3f);
    EXPECT_NEAR(hit->distance, 7.5f, 1e-3f);
    // Wall has a collider but no body, so the hit has a collider and a null rigid_body.
    EXPECT_EQ(hit->rigid_body, nullptr);
    // This ray comes from the far end of the row, and layer 4 alone is asked for, so only the body
    // can answer.
    auto body_hit = physics(w).ray_cast({0, 0, 20}, {0, 0, -1}, 100, 1u << 4);
    ASSERT_TRUE(body_hit);
    EXPECT_EQ(body_hit->rigid_body,
              w.engine().find_object("Body_on_4")->get_component<Rigid_body>());
    // The segment ends at z = -9, before the first face at -6.5. A line cast must not look beyond
    // its end point.
    EXPECT_FALSE(physics(w).line_cast({0, 0, -10}, {0, 0, -9}));
}

TEST_F(Line_of_objects, DisabledMovedAndResizedCollidersAreSeenAtOnce) {
    // Trigger shares layer 0 with Wall. Were it left enabled, the layer 0 casts below would report
    // it and not "nothing".
    w.engine().find_object("Trigger")->get_component<Collider>()->set_enabled(false);
    EXPECT_EQ(first_hit(k_default_query_layers), "Wall");
    Scene_object& wall = *w.engine().find_object("Wall");
    // At x = 5 and one unit wide, Wall spans 4.5 to 5.5 and misses the line at x = 0. A width of
    // 11 makes it span -0.5 to 10.5, which covers the line again.
    wall.transform().set_position({5, 0, -2});
    EXPECT_EQ(first_hit(1u), "nothing");
    wall.get_component<Box_collider>()->set_size({11, 1, 1});
    EXPECT_EQ(first_hit(1u), "Wall") << "wide enough again to reach the line";

    auto& body_box_collider = *w.engine().find_object("Body_on_4")->get_component<Box_collider>();
    body_box_collider.set_size({1, 1, 3});
    // The cast runs from z = 20 towards 0, so it meets the far face first: 7 + 3 / 2 = 8.5. With
    // the old depth of 1 it would be 7.5.
    auto hit = physics(w).line_cast({0, 0, 20}, {0, 0, 0}, 1u << 4);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.z, 8.5f, 1e-3f) << "a body's shape follows its collider's size";
}

// Casts in a row with no step between: each sees every move made since the last one, a
// parent's moves included, and only the layers asked (few objects: tested one by one).
TEST_F(Line_of_objects, CastsInARowSeeEveryMoveSinceTheLast) {
    Scene_object& holder = w.object("Holder");
    Scene_object& post = w.engine().create_child(holder, "Post");
    post.add_component<Box_collider>().set_size({1, 1, 1});
    post.set_layer(8);
    // Post stands at z = -4, before On_8 at z = 1 on the same layer. It hides On_8 while it is on
    // the line, so the name returned tells whether the cast saw the latest move.
    post.transform().set_local_position({0, 0, -4});
    EXPECT_EQ(first_hit(1u << 8), "Post");
    // Only the parent moves. Post's local position stays the same while its world x becomes 3, so
    // it spans 2.5 to 3.5 and the line passes it.
    holder.transform().set_position({3, 0, 0});
    EXPECT_EQ(first_hit(1u << 8), "On_8") << "its parent took it off the line";
    holder.transform().set_position({0, 0, 0});
    EXPECT_EQ(first_hit(1u << 8), "Post");
    EXPECT_EQ(first_hit(1u << 8), "Post") << "nothing moved: the same answer";
}

// Two child colliders belong to one Rigid_body but have different layers. The mask has to be
// applied to each part: a body must neither be skipped because its first part is on another layer,
// nor be hit through a part that was not asked for.
TEST(Line_cast, ABodyMadeOfPartsIsHitOnlyByThePartsOnTheLayersAsked) {
    Test_world w;
    static_box(w, "Wall", {0, 0, 6}, {2, 2, 1}).set_layer(8);
    Scene_object& body = w.object("Body");
    body.add_component<Rigid_body>().set_use_gravity(false);
    // Along the line: Near (layer 0), then Far (layer 9), then the wall behind them.
    for (auto [name, z, layer] : {std::tuple{"Near", -1.0f, 0}, std::tuple{"Far", 1.0f, 9}}) {
        Scene_object& part = w.engine().create_child(body, name);
        part.transform().set_local_position({0, 0, z});
        part.add_component<Box_collider>().set_size({1, 1, 1});
        part.set_layer(layer);
    }
    auto first_hit = [&](Layer_mask mask) {
        auto hit = physics(w).line_cast({0, 0, -10}, {0, 0, 10}, mask, Query_triggers::ignore);
        return hit ? hit->collider->object().name() : "nothing";
    };
    EXPECT_EQ(first_hit(1u << 0), "Near");
    EXPECT_EQ(first_hit(1u << 9), "Far") << "the second part alone is on the layer asked";
    EXPECT_EQ(first_hit(1u << 8), "Wall") << "no part of the body is on the layer asked";
    EXPECT_EQ(first_hit(1u << 5), "nothing");
    // Near stands at z = -1 and the wall at z = 6, so once both are on layer 8 Near is the first
    // match.
    w.engine().find_object("Near")->set_layer(8);
    EXPECT_EQ(first_hit(1u << 8), "Near") << "a part's new layer is seen at once";
}

TEST(Line_cast, AColliderTheLineStartsInsideIsNotReported) {
    Test_world w;
    static_box(w, "Self", {0, 0, 0}, {2, 2, 2});
    static_box(w, "Wall", {0, 0, 4}, {2, 2, 0.5f});
    // The line starts at the centre of Self, which reaches to z = 1. Neither the start inside it
    // nor the way out through its face counts as a hit, so Wall is the first one.
    auto hit = physics(w).line_cast({0, 0, 0}, {0, 0, 10});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->object().name(), "Wall");
}

TEST(Layers, TheCollisionMatrixDecidesWhichLayersMeet) {
    Test_world w;
    // The floor is one unit high and centred at y = -0.5, so its top is at y = 0 and a ball of
    // radius 0.5 rests at y = 0.5.
    static_box(w, "Floor", {0, -0.5f, 0}, {20, 1, 20});
    Scene_object& kept = ball(w, "Kept", {-2, 1, 0});
    Scene_object& ghost = ball(w, "Ghost", {2, 1, 0});
    ghost.set_layer(9);
    physics(w).set_layers_collide(0, 9, false);
    // The pair was set as (0, 9) and is asked for as (9, 0), because the matrix does not depend on
    // the order.
    EXPECT_FALSE(physics(w).layers_collide(9, 0));
    auto& log = ghost.add_component<Contact_recorder>();
    w.step_seconds(1, k_step);
    EXPECT_NEAR(kept.transform().position().y, 0.5f, 0.05f);
    EXPECT_LT(ghost.transform().position().y, -1) << "layers 0 and 9 pass through each other";
    EXPECT_EQ(log.count(Contact_recorder::Kind::collision_enter), 0);

    physics(w).set_layers_collide(0, 9, true);
    ghost.transform().set_position({2, 1, 0});
    // Ghost has been falling for a second. Without clearing its velocity it would start again from
    // y = 1 at that speed.
    ghost.get_component<Rigid_body>()->set_velocity({});
    // Kept now needs the pair 0 and 9 as well to stay on the floor, so both balls test the setting
    // that was turned back on.
    kept.set_layer(9);  // a layer change is seen at the next step
    w.step_seconds(1, k_step);
    EXPECT_NEAR(ghost.transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(kept.transform().position().y, 0.5f, 0.05f);
}

// At 3 units per step the bullet goes from z = 3 to z = 6 and never overlaps the wall, which spans
// 4.95 to 5.05, at the end of a step. Only a check of the path between the steps can stop it.
TEST(Continuous_collision, FastBodiesStopAtThinWallsOfLayersTheyMeet) {
    struct Case {
        const char* name;
        bool continuous, trigger_wall;
        int wall_layer;
        bool stopped;
    };
    for (const Case& c :
         {Case{"continuous", true, false, 0, true}, Case{"discrete", false, false, 0, false},
          Case{"continuous, wall on a layer it does not meet", true, false, 9, false},
          Case{"continuous, trigger wall", true, true, 0, false}}) {
        SCOPED_TRACE(c.name);
        Test_world w;
        // The pair is switched off in every case, but it matters only where the wall is on layer
        // 9. This shows that the continuous check obeys the collision matrix too.
        physics(w).set_layers_collide(0, 9, false);
        Scene_object& wall = static_box(w, "Wall", {0, 0, 5}, {4, 4, 0.1f});
        wall.set_layer(c.wall_layer);
        wall.get_component<Collider>()->set_trigger(c.trigger_wall);
        auto& rb = *ball(w, "Bullet", {0, 0, 0}, 0.1f).get_component<Rigid_body>();
        rb.set_use_gravity(false);
        rb.set_continuous(c.continuous);
        rb.set_velocity({0, 0, 150});  // 3 units per step
        // Ten steps of 3 units take an unhindered bullet to about z = 30, well past the limit of
        // 20 below, while a stopped one stays before the wall at 5.
        w.step_frames(10, k_step);
        if (c.stopped) {
            EXPECT_LT(rb.transform().position().z, 5);
        } else {
            EXPECT_GT(rb.transform().position().z, 20);
        }
    }
}

TEST(Mesh_collider, BodiesRestOnAStaticTriangleMeshAndDynamicMeshesAreRefused) {
    Test_world w;
    Scene_object& ground = w.object("Ground");
    // A 10 x 10 square at y = 0 in two triangles.
    ground.add_component<Mesh_collider>().set_mesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}},
                                                   {0, 2, 1, 0, 3, 2});
    Scene_object& b = ball(w, "Ball", {1, 2, 1}, 0.5f);
    w.step_seconds(2, k_step);
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.05f);
    auto hit = physics(w).line_cast({-2, 3, -2}, {-2, -3, -2});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->object().name(), "Ground");

    // Capturing starts here, so the messages looked for come from the two refused meshes below.
    Log_capture log;
    Scene_object& bad = w.object("Broken");
    // Two vertices allow only the indices 0 and 1, so 7 is out of range.
    bad.add_component<Mesh_collider>().set_mesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 7});
    EXPECT_TRUE(log.contains("vertex index 7")) << "a bad index is named";
    Scene_object& dynamic_mesh = w.object("Dynamic_mesh");
    // The mesh itself is valid here. It is refused because its object has a body that is not
    // kinematic.
    dynamic_mesh.add_component<Rigid_body>();
    dynamic_mesh.add_component<Mesh_collider>().set_mesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}},
                                                         {0, 1, 2});
    w.step_frames(1, k_step);
    EXPECT_TRUE(log.contains("left out of its dynamic body"));
}

}  // namespace

/*
 * Checks the geometry helpers: nearest and farthest searches, obstacle line casts and Bezier
 * points, along with list conversions and the cursor switch. The Points fixture turns positions
 * into transforms of objects in its own Test_world, and the searches and casts work on those. The
 * curve, conversion and cursor tests need no world.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/game_bezier_curve.h"
#include "core/game_calculator.h"
#include "core/game_player.h"
#include "platform/input/cursor.h"
#include "support/physics_builders.h"

using namespace platform;
using test_support::Test_world;

namespace {

struct Points : ::testing::Test {
    // The returned pointers belong to objects of w and are good only as long as those live.
    std::vector<Transform*> at(std::initializer_list<Vec3> positions) {
        std::vector<Transform*> out;
        for (Vec3 p : positions) {
            Scene_object& o = w.object("P" + std::to_string(out.size()));
            o.transform().set_position(p);
            out.push_back(&o.transform());
        }
        return out;
    }
    Test_world w;
};

TEST_F(Points, DistanceSearchesKeepTheFirstOfEqualsAndMeasureInTheirPlane) {
    // Distances from the origin are 5, 3, 3 and 7: the nearest is a tie that index 1 wins by
    // coming first, and the farthest is index 3.
    auto line = at({{5, 0, 0}, {3, 0, 0}, {0, 3, 0}, {7, 0, 0}});
    EXPECT_EQ(Game_calculator::Find_by_distance_object_XYZ(Vec3{}, line, true), line[1]);
    EXPECT_EQ(Game_calculator::Find_by_distance_object_XYZ(Vec3{}, line, false), line[3]);
    Scene_object& main_object = w.object("Main");
    EXPECT_EQ(Game_calculator::Find_by_distance_object_XYZ(main_object.transform(), line, true),
              line[1]);

    auto ground = at({{1, 0, 0}, {0, 0, 2}});
    EXPECT_EQ(Game_calculator::Find_by_distance_object_XZ(Vec3{0, 100, 0}, ground, true),
              ground[0]);
    EXPECT_EQ(Game_calculator::Find_by_distance_object_XZ(Vec3{0, 100, 0}, ground, false),
              ground[1]);
    // In the XY plane the distances are 3 and 4, so index 0 is the nearest although it lies 100
    // away in z.
    auto wall = at({{3, 0, 100}, {0, 4, 0}});
    EXPECT_EQ(Game_calculator::Find_by_distance_object_XY(Vec3{}, wall, true), wall[0]);
    main_object.transform().set_position({0, 0, 50});
    EXPECT_EQ(Game_calculator::Find_by_distance_object_XY(main_object.transform(), wall, false),
              wall[1]);

    // An empty list yields null, and null entries are skipped, which leaves line[3].
    EXPECT_EQ(Game_calculator::Find_by_distance_object_XYZ(Vec3{}, {}, true), nullptr);
    EXPECT_EQ(Game_calculator::Find_by_distance_object_XYZ(Vec3{}, {nullptr, line[3]}, true),
              line[3]);
}

TEST(Game_calculator, ConversionsKeepElementsInOrder) {
    // Unsorted on purpose of the check: a conversion that sorted or reversed the elements would
    // fail.
    std::vector<int> list{4, 1, 3};
    Fixed_array<int> array = Game_calculator::Convert_from_List_to_Array(list);
    ASSERT_EQ(array.size(), 3u);
    EXPECT_EQ(array[0], 4);
    EXPECT_EQ(array[2], 3);
    EXPECT_EQ(Game_calculator::Convert_from_Array_to_List(array), list);
    EXPECT_EQ(Game_calculator::Convert_from_List_to_Array(std::vector<int>{}).size(), 0u);
    EXPECT_FLOAT_EQ(Game_calculator::Integer_convert_to_percentage(25), 0.25f);
}

// The box stands at the origin, on the line from z = -5 to z = 5. Layer 35 finds the wall on layer
// 3 because 35 mod 32 = 3.
TEST_F(Points, ObstacleTestsCastALineAndCanCountOneLayerOnly) {
    auto ends = at({{0, 0, -5}, {0, 0, 5}});
    EXPECT_FALSE(Game_calculator::Checking_obstacles_between_two_objects(*ends[0], *ends[1]));
    Scene_object& wall = test_support::static_box(w, "Wall", {0, 0, 0}, {2, 2, 0.5f});
    wall.set_layer(3);
    EXPECT_TRUE(Game_calculator::Checking_obstacles_between_two_objects(*ends[0], *ends[1]));
    EXPECT_FALSE(Game_calculator::Checking_obstacles_between_two_objects(*ends[0], *ends[1], 8))
        << "layer 8 only: the wall on layer 3 does not count";
    EXPECT_TRUE(Game_calculator::Checking_obstacles_between_two_objects(*ends[0], *ends[1], 3));
    EXPECT_TRUE(Game_calculator::Checking_obstacles_between_two_objects(*ends[0], *ends[1], 35))
        << "the layer is taken modulo 32";
    wall.set_layer(8);
    EXPECT_TRUE(Game_calculator::Checking_obstacles_between_two_objects(*ends[0], *ends[1], 8));

    // The query just before this hit the same wall on layer 8, so the miss now comes from the wall
    // being a trigger.
    test_support::physics(w).set_queries_hit_triggers(false);
    wall.get_component<Collider>()->set_trigger(true);
    EXPECT_FALSE(Game_calculator::Checking_obstacles_between_two_objects(*ends[0], *ends[1], 8))
        << "triggers count as the physics setting says";
}

TEST(Game_Bezier_curve, NestedInterpolationMatchesTheBernsteinForm) {
    // The coordinates are multiples of 8, so halving three times stays exact: at t = 0.5 the
    // weights 1, 3, 3, 1 over 8 give (16, 9, 5). Values of t outside 0 to 1 are held at the ends,
    // so 1.5 gives p3 and -2 gives p0.
    const Vec3 p0{0, 0, 0}, p1{8, 16, 0}, p2{24, 8, 8}, p3{32, 0, 16};
    EXPECT_EQ(Game_Bezier_curve::Get_point_Bezier(p0, p1, p2, p3, 0.5f),
              (p0 + p1 * 3 + p2 * 3 + p3) / 8);
    EXPECT_EQ(Game_Bezier_curve::Get_point_Bezier(p0, p1, p2, p3, 0), p0);
    EXPECT_EQ(Game_Bezier_curve::Get_point_Bezier(p0, p1, p2, p3, 1.5f), p3);
    EXPECT_EQ(Game_Bezier_curve::Get_point_Bezier(p0, p1, p2, p3, -2), p0);
    EXPECT_EQ(Game_Bezier_curve::Get_point_Bezier(p0, p1, p3, 0.5f), (p0 + p1 * 2 + p3) / 4);
    EXPECT_EQ(Game_Bezier_curve::Get_point_Bezier({p0, p1, p2, p3, Vec3{1000, 0, 0}}, 0.75f),
              Game_Bezier_curve::Get_point_Bezier(p0, p1, p2, p3, 0.75f))
        << "a fifth point is ignored";
    // Two points make a straight line: a quarter of (32, 0, 16) is (8, 0, 4).
    EXPECT_EQ(Game_Bezier_curve::Get_point_Bezier({p0, p3}, 0.25f), (Vec3{8, 0, 4}));
    EXPECT_EQ(Game_Bezier_curve::Get_point_Bezier(std::vector<Vec3>{}, 0.5f), Vec3{});
}

TEST(Game_Player, CursorPlayerLocksAndFreesTheCursor) {
    Game_Player::Cursor_player(false);
    EXPECT_EQ(cursor_lock_mode(), Cursor_lock_mode::locked);
    Game_Player::Cursor_player(true);
    EXPECT_EQ(cursor_lock_mode(), Cursor_lock_mode::none);
}

}  // namespace

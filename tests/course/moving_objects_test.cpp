/*
 * Tests two movers that carry an object between markers, one along a line and one along a cubic
 * curve. Both advance a path parameter once per physics step, turn at its ends and read the marker
 * positions as they go. The fixtures build the mover inactive and wire its markers before waking
 * it; tests then step whole physics steps and compare the parameter with the position. The debug
 * drawing of path, object and markers is checked from the recorded lines.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "course/movement_bezier_object.h"
#include "course/movement_object.h"
#include "platform/render/debug_overlay.h"
#include "support/test_world.h"
#include "support/fixed_step.h"

using namespace platform;
using test_support::Test_world;

namespace {

using test_support::k_step;

Scene_object& marker(Test_world& w, const char* name, Vec3 p) {
    Scene_object& o = w.object(name);
    o.transform().set_position(p);
    return o;
}

// A line mover from (0, 0, 0) to (10, 0, 0), set up before it wakes.
struct Line : ::testing::Test {
    Line() {
        mover = &w.inactive_object("Mover").add_component<Movement_object>();
        mover->Start_point = &marker(w, "Start", {0, 0, 0});
        mover->End_point = &marker(w, "End", {10, 0, 0});
    }
    // Waking happens in a frame of only 1 ms, so the tests can count physics steps from zero
    // afterwards.
    void start() {
        mover->object().set_active(true);
        w.step_frames(1, 0.001f);  // starts, no physics step yet
    }
    // Each frame lasts one fixed step, so n frames run n physics steps.
    void physics_steps(int n) { w.step_frames(n, k_step); }
    float x() const { return mover->transform().position().x; }

    Test_world w;
    Movement_object* mover = nullptr;
};

TEST_F(Line, TurnsAtTheHundredAndFirstStepAndRestsOneStepAtTheStart) {
    start();
    // The end is reached only when the parameter is at least 1. Rounding keeps the sum of a
    // hundred steps just under it, so the turn needs one more step and overshoots to 1.01.
    physics_steps(100);
    EXPECT_LT(mover->Step, 1.0f) << "a hundred additions of 0.01 stay below 1 in floats";
    EXPECT_LT(x(), 10.0f);
    physics_steps(1);
    EXPECT_NEAR(mover->Step, 1.01f, 1e-4f);
    EXPECT_FLOAT_EQ(x(), 10.0f) << "the parameter is limited to the end marker";
    EXPECT_TRUE(mover->Movement_end);
    physics_steps(1);
    EXPECT_FALSE(mover->Movement_end) << "turns and steps back in the same step";
    EXPECT_NEAR(mover->Step, 1.0f, 1e-4f);

    // Back down to the start: the first value at or below 0 ends the way back.
    int back = 1;
    while (mover->Step > 0 && back < 500) {
        physics_steps(1);
        ++back;
    }
    EXPECT_NEAR(mover->Step, -0.01f, 1e-4f);
    EXPECT_FLOAT_EQ(x(), 0.0f);
    const float bottom = mover->Step;
    // The two ends differ: at the far end turning and moving share a step, while here one step
    // goes to turning alone.
    physics_steps(1);
    EXPECT_TRUE(mover->Movement_end);
    EXPECT_EQ(mover->Step, bottom) << "one step spent turning";
    physics_steps(1);
    EXPECT_GT(mover->Step, bottom);
    // That is 101 steps out, about 102 from 1.01 down to -0.01, one to turn and one to set off
    // again.
    EXPECT_NEAR(101 + back + 2, 205, 1) << "a full cycle takes about 205 physics steps";
}

TEST_F(Line, SpeedZeroHoldsWhereStepPutsItAndAStepAboveOneRunsBackAtOnce) {
    mover->Speed = 0;
    mover->Step = 0.3f;
    start();
    physics_steps(50);
    EXPECT_FLOAT_EQ(mover->Step, 0.3f);
    EXPECT_NEAR(x(), 3.0f, 1e-5f);

    // The position is limited to the end marker but the parameter is not: it goes from 1.5 to 1.49
    // while the object stays at x = 10. Heading back already, the mover does not turn again for
    // being above 1.
    mover->Speed = 0.01f;
    mover->Step = 1.5f;
    mover->Movement_end = false;
    physics_steps(1);
    EXPECT_NEAR(mover->Step, 1.49f, 1e-5f);
    EXPECT_FLOAT_EQ(x(), 10.0f);
    EXPECT_FALSE(mover->Movement_end);
}

TEST_F(Line, AMovingMarkerDragsThePathAndAMissingMarkerStopsIt) {
    mover->Step = 0.5f;
    mover->Speed = 0;
    start();
    // Halfway along a path that now ends at height 4, the mover must stand at height 2 although
    // its parameter is unchanged.
    mover->End_point->transform().set_position({10, 4, 0});
    physics_steps(1);
    EXPECT_NEAR(mover->transform().position().y, 2.0f, 1e-5f);

    // With a speed set again, an unchanged parameter shows that the missing marker stops it and
    // not the zero speed.
    mover->Speed = 0.01f;
    w.engine().destroy(*mover->End_point);
    w.step_frames(1, 0.001f);  // the marker goes at the end of the frame
    physics_steps(3);
    EXPECT_FLOAT_EQ(mover->Step, 0.5f) << "no movement without both markers";
}

TEST_F(Line, DebugOverlayDrawsThePathTheMoverAndBothMarkers) {
    mover->Object_mesh = Mesh::cube();
    mover->transform().set_local_scale({2, 2, 2});
    mover->Step = 0.25f;
    mover->Speed = 0;
    start();
    w.engine().set_editor_mode(true);
    physics_steps(1);
    const Debug_draw& draw = w.engine().subsystem<Debug_overlay>().recorded();
    // Shapes 0 to 19 are the pieces of the path, 20 is the mover, 21 the start marker and 22 the
    // end marker. The checks below rely on that order.
    ASSERT_EQ(draw.shapes().size(), 20u + 3u);
    for (int i = 0; i < 20; ++i) {
        const Debug_line& seg = draw.lines()[draw.shapes()[static_cast<size_t>(i)].first_line];
        // Ten units in 20 pieces make 0.5 each, and every piece begins where the one before it
        // ended.
        EXPECT_NEAR(seg.from.x, 0.5f * static_cast<float>(i), 1e-4f);
        EXPECT_NEAR(seg.to.x, 0.5f * static_cast<float>(i + 1), 1e-4f);
    }
    // The mover's cube: 2.001 wide around x = 2.5; the markers' cubes: 1.6 wide.
    auto width = [&](size_t shape, float* centre) {
        // Measures the shape's extent along x over both ends of all its lines, which does not
        // depend on the order of the cube's edges.
        const Debug_shape& s = draw.shapes()[shape];
        float lo = 1e9f, hi = -1e9f;
        for (size_t i = s.first_line; i < s.first_line + s.line_count; ++i)
            for (Vec3 p : {draw.lines()[i].from, draw.lines()[i].to}) {
                lo = std::min(lo, p.x);
                hi = std::max(hi, p.x);
            }
        *centre = (lo + hi) / 2;
        return hi - lo;
    };
    float c = 0;
    // The mover's scale of 2 grows by 0.001. The markers take 0.8 of that same scale, hence 1.6.
    EXPECT_NEAR(width(20, &c), 2.001f, 1e-4f);
    EXPECT_NEAR(c, 2.5f, 1e-4f);
    EXPECT_NEAR(width(21, &c), 1.6f, 1e-4f);
    EXPECT_NEAR(c, 0.0f, 1e-4f);
    EXPECT_NEAR(width(22, &c), 1.6f, 1e-4f);
    EXPECT_NEAR(c, 10.0f, 1e-4f);

    // Without a mesh the path and the markers disappear too, not only the mover's cube.
    mover->Object_mesh = nullptr;
    physics_steps(1);
    EXPECT_TRUE(w.engine().subsystem<Debug_overlay>().recorded().lines().empty());
}

// A curve mover: four markers and a separate moved object.
struct Curve : ::testing::Test {
    // The behaviour sits on one object and moves another, so the tests can tell the two apart by
    // position and scale.
    Curve() {
        mover = &w.inactive_object("Curve").add_component<Movement_bezier_object>();
        mover->Start_point = &marker(w, "P0", {0, 0, 0});
        mover->Middle_Point = &marker(w, "P1", {0, 5, 0});
        mover->Middle_Point_2 = &marker(w, "P2", {10, 5, 0});
        mover->End_point = &marker(w, "P3", {10, 0, 0});
        mover->Object = &w.object("Moved");
    }
    // The cubic through (0,0) (0,5) (10,5) (10,0), written out: x = 30 (1-t) t^2 + 10 t^3,
    // y = 15 (1-t) t.
    static Vec3 curve(float t) {
        // The start is the origin and P1 has x = 0, so only the last two terms give x: 3 (1-t) t^2
        // and t^3, each times 10. Both middle points have y = 5, and their terms add up to 15
        // (1-t) t.
        return {30 * (1 - t) * t * t + 10 * t * t * t, 15 * (1 - t) * t, 0};
    }
    Test_world w;
    Movement_bezier_object* mover = nullptr;
};

TEST_F(Curve, MovesTheOtherObjectAlongTheCurve) {
    mover->object().set_active(true);
    w.step_frames(1, 0.001f);
    // Fifty steps of 0.01 bring the parameter to the middle, where x = 3.75 + 1.25 = 5 and y = 15
    // / 4 = 3.75.
    w.step_frames(50, k_step);
    EXPECT_NEAR(mover->Step, 0.5f, 1e-4f);
    const Vec3 at = mover->Object->transform().position();
    // (p0 + 3 p1 + 3 p2 + p3) / 8 at the middle.
    EXPECT_NEAR(distance(at, Vec3{5, 3.75f, 0}), 0, 2e-3f) << at;
    EXPECT_EQ(mover->transform().position(), Vec3{}) << "its own object stays";
}

TEST_F(Curve, DebugOverlayDrawsTheMovedObjectWithItsOwnScale) {
    mover->Object_mesh = Mesh::cube();
    mover->Object->transform().set_local_scale({3, 3, 3});
    mover->Speed = 0;
    mover->object().set_active(true);
    w.engine().set_editor_mode(true);
    w.step_frames(2, k_step);
    const Debug_draw& draw = w.engine().subsystem<Debug_overlay>().recorded();
    ASSERT_EQ(draw.shapes().size(), 20u + 3u);
    // (0 + 3·5 + 3·5 + 0) / 8 = 3.75 at the middle of the curve.
    EXPECT_NEAR(draw.lines()[draw.shapes()[10].first_line].from.y, 3.75f, 1e-4f)
        << "the path follows the curve";
    // Measured along y here; a cube is equally wide on each axis, so the scale can be read from
    // either.
    auto width = [&](size_t shape) {
        const Debug_shape& s = draw.shapes()[shape];
        float lo = 1e9f, hi = -1e9f;
        for (size_t i = s.first_line; i < s.first_line + s.line_count; ++i)
            for (Vec3 p : {draw.lines()[i].from, draw.lines()[i].to}) {
                lo = std::min(lo, p.y);
                hi = std::max(hi, p.y);
            }
        return hi - lo;
    };
    EXPECT_NEAR(width(20), 3.001f, 1e-4f) << "the moved object's scale";
    // The behaviour's own object has scale 1, which makes 0.8; taking the moved object's scale of
    // 3 would make 2.4.
    EXPECT_NEAR(width(21), 0.8f, 1e-4f) << "the markers take the behaviour's own object's";

    // The mesh is still set, so it is the missing moved object that empties the drawing. The
    // second frame is there because the object goes at the end of the first.
    w.engine().destroy(*mover->Object);
    w.step_frames(2, k_step);
    EXPECT_TRUE(w.engine().subsystem<Debug_overlay>().recorded().lines().empty());
}

TEST_F(Curve, RandomStartLandsAnywhereOnTheCurveHeadingForTheEnd) {
    std::vector<float> starts;
    for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        Test_world world;
        // The seed is set before the mover wakes, as the random start is drawn when it starts.
        world.engine().random().set_seed(seed);
        auto& m = world.inactive_object("Curve").add_component<Movement_bezier_object>();
        m.Start_point = &marker(world, "P0", {0, 0, 0});
        m.Middle_Point = &marker(world, "P1", {0, 5, 0});
        m.Middle_Point_2 = &marker(world, "P2", {10, 5, 0});
        m.End_point = &marker(world, "P3", {10, 0, 0});
        m.Object = &world.object("Moved");
        m.Random_position_bool = true;
        m.object().set_active(true);
        world.step_frames(1, 0.001f);
        world.step_frames(1, k_step);
        EXPECT_GE(m.Step, 0.0f);
        // A start of at most 1 plus the one step of 0.01 already made gives the upper limit.
        EXPECT_LE(m.Step, 1.01f);
        EXPECT_TRUE(m.Movement_end);
        EXPECT_NEAR(distance(m.Object->transform().position(), curve(m.Step)), 0, 1e-4f);
        starts.push_back(m.Step);
    }
    // Sorted so that the last minus the first is the full spread of the four starts.
    std::sort(starts.begin(), starts.end());
    EXPECT_GT(starts.back() - starts.front(), 0.05f) << "seeds give different starts";

    // Without the flag the scene's Step stands.
    mover->Step = 0.2f;
    mover->Random_position_bool = false;
    mover->object().set_active(true);
    w.step_frames(1, 0.001f);
    EXPECT_FLOAT_EQ(mover->Step, 0.2f);
}

}  // namespace

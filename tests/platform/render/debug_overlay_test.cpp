/*
 * Checks both halves of debug drawing: when the overlay asks components to draw, and which lines
 * Debug_draw makes of a shape. In the overlay tests Drawer counts its hook calls, and its single
 * line is looked up in the overlay's recording. The Debug_draw tests use a recorder on its own and
 * compare its lines with the geometry, for_each_end() visiting both ends of each line.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "platform/base/log.h"
#include "platform/render/debug_overlay.h"
#include "support/test_world.h"

using namespace platform;
using test_support::Test_world;

namespace {

class Drawer : public Behaviour {
  public:
    // Counted apart from the drawing, since the recording holds just the latest frame and could
    // not show how often earlier frames called.
    int calls = 0;
    void on_debug_overlay(Debug_draw& draw) override {
        ++calls;
        draw.line({0, 0, 0}, {1, 2, 3}, {1, 0, 0, 1});
    }
};

TEST(Debug_overlay, ComponentsDrawOnceAFrameOnlyInEditorMode) {
    Test_world world;
    Engine& engine = world.engine();
    auto& drawer = world.object("Drawer").add_component<Drawer>();
    auto& disabled = world.object("Disabled").add_component<Drawer>();
    disabled.set_enabled(false);
    auto& inactive = world.object("Hidden").add_component<Drawer>();
    inactive.object().set_active(false);

    const Debug_overlay& overlay = engine.subsystem<Debug_overlay>();
    world.step_frames(3);
    EXPECT_EQ(drawer.calls, 0);
    EXPECT_TRUE(overlay.recorded().lines().empty());

    engine.set_editor_mode(true);
    world.step_frames(3);
    EXPECT_EQ(drawer.calls, 3);
    EXPECT_EQ(disabled.calls, 0);
    EXPECT_EQ(inactive.calls, 0);
    ASSERT_EQ(overlay.recorded().lines().size(), 1u) << "each frame starts a new recording";
    // This refers into the recording, so it must be read before the next frame starts a new one.
    const Debug_line& line = overlay.recorded().lines()[0];
    EXPECT_EQ(line.from, (Vec3{0, 0, 0}));
    EXPECT_EQ(line.to, (Vec3{1, 2, 3}));
    EXPECT_EQ(line.color, (Color{1, 0, 0, 1}));

    engine.set_editor_mode(false);
    // One frame after the switch the old line has to be gone, although no component has drawn
    // since.
    world.step_frames(1);
    EXPECT_EQ(drawer.calls, 3);
    EXPECT_TRUE(overlay.recorded().lines().empty());
}

TEST(Debug_overlay, EditorModeAloneBringsTheOverlayIntoTheFrame) {
    Test_world world;
    auto& drawer = world.object("Drawer").add_component<Drawer>();
    world.engine().set_editor_mode(true);
    world.step_frames(1);
    EXPECT_EQ(drawer.calls, 1);
    // Nothing earlier in this test asks for the overlay, so finding it here shows that editor mode
    // brought it in.
    ASSERT_NE(world.engine().find_subsystem<Debug_overlay>(), nullptr);
}

// Every end of every line, for checks that hold for all of them.
template <class F>
void for_each_end(const Debug_draw& d, F f) {
    for (const Debug_line& l : d.lines()) {
        f(l.from);
        f(l.to);
    }
}

TEST(Debug_draw, WireShapesBecomeWorldLines) {
    Debug_draw d;
    const Color c{0.8f, 0, 0, 0.5f};

    const Quat turn = Quat::euler(0, 30, 0);
    d.wire_box({1, 2, 3}, {2, 4, 6}, turn, c);
    ASSERT_EQ(d.lines().size(), 12u);
    for_each_end(d, [&](Vec3 p) {
        // Undoing the move and then the turn brings each end back to the box's own axes, where the
        // corners of a 2 x 4 x 6 box lie 1, 2 and 3 from the centre.
        Vec3 local = turn.inverse() * (p - Vec3{1, 2, 3});
        EXPECT_NEAR(std::fabs(local.x), 1, 1e-5f);
        EXPECT_NEAR(std::fabs(local.y), 2, 1e-5f);
        EXPECT_NEAR(std::fabs(local.z), 3, 1e-5f);
    });
    // Four edges along each of the box's sides: 2, 4 and 6 long.
    std::map<int, int> edges_by_length;
    for (const Debug_line& l : d.lines()) {
        const float len = distance(l.from, l.to);
        EXPECT_NEAR(len, std::round(len), 1e-4f);
        // Lengths are rounded to serve as whole-number keys; the check above makes sure that
        // rounding hides no wrong length.
        ++edges_by_length[static_cast<int>(std::round(len))];
    }
    EXPECT_EQ(edges_by_length, (std::map<int, int>{{2, 4}, {4, 4}, {6, 4}}));

    // A quad of two triangles: five edges, the shared diagonal once; scaled, turned, then moved.
    d.clear();
    const std::vector<Vec3> quad = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
    d.wire_mesh(quad, {0, 1, 2, 0, 2, 3}, {10, 0, 0}, Quat::euler(0, 90, 0), {2, 1, 3}, c);
    ASSERT_EQ(d.lines().size(), 5u);
    ASSERT_EQ(d.shapes().size(), 1u);
    EXPECT_EQ(d.shapes()[0].kind, Debug_shape_kind::wire_mesh);
    EXPECT_EQ(d.shapes()[0].line_count, 5u);
    // (1, 0, 1) scaled to (2, 0, 3), turned a quarter about y to (3, 0, -2), moved to (13, 0, -2).
    bool found = false;
    for_each_end(d, [&](Vec3 p) { found = found || distance(p, {13, 0, -2}) < 1e-4f; });
    EXPECT_TRUE(found);

    d.clear();
    // With 16 segments asked for, 48 lines are three circles' worth.
    d.wire_sphere({0, 5, 0}, 2, c, 16);
    EXPECT_EQ(d.lines().size(), 48u);
    for_each_end(d, [&](Vec3 p) { EXPECT_NEAR(distance(p, {0, 5, 0}), 2, 1e-5f); });
    for (const Debug_line& l : d.lines()) EXPECT_EQ(l.color, c);
}

TEST(Debug_draw, TrianglesWithBadIndicesAreSkippedWithOneWarning) {
    // The warning is expected here, so stderr is silenced. The setting outlasts the test and has
    // to be switched back at its end.
    set_log_to_stderr(false);
    Log_capture log;
    Debug_draw d;
    const std::vector<Vec3> tri = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    // Index 9 lies past the three vertices, so each call draws one triangle of three edges and
    // skips the other: three calls make 9 lines but log a single warning.
    for (int i = 0; i < 3; ++i)
        d.wire_mesh(tri, {0, 1, 2, 0, 1, 9}, {}, {}, Vec3::one(), Color::white());
    EXPECT_EQ(d.lines().size(), 9u) << "the good triangle of each call is drawn";
    EXPECT_EQ(log.count("1 triangles of a wire mesh with 3 vertices have an index out of range"),
              1u);
    set_log_to_stderr(true);
}

}  // namespace

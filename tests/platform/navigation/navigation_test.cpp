/*
 * Tests how surfaces become a navigation mesh and how agents walk on it. A test places Nav_surface
 * components as ground or obstacles, gives a Nav_agent a destination, and steps frames while
 * checking position, heading, path state or the number of plans made. The mesh follows changes to
 * the surfaces, either when it is asked for or by the end of a frame. Other tests query Navigation
 * directly for nearest points and long paths, or read the log for build and warning messages. The
 * last one loads its surfaces and agent from a scene file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/base/log.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/nav_surface.h"
#include "platform/navigation/navigation.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/type_registry.h"
#include "support/asset_folder.h"
#include "support/test_world.h"

using namespace platform;
using test_support::Test_world;

namespace {

// A 40 by 40 floor around the origin in a scene named "Arena", with helpers for obstacles and
// agents.
class Nav_world : public ::testing::Test {
  protected:
    // Messages are kept off stderr while the tests run, but the log member still captures them for
    // checking. The destructor turns stderr output on again.
    Nav_world() {
        set_log_to_stderr(false);
        world.engine().create_scene("Arena");
        floor = &surface("Floor", Vec3{}, Nav_shape::plane, Vec3{40, 0, 40});
    }
    ~Nav_world() override { set_log_to_stderr(true); }

    // The object is created inactive so that placement, shape, size and the obstacle flag are set
    // before the surface goes live. Triangle data can be filled in on the returned component
    // afterwards, followed by mark_changed.
    Nav_surface& surface(const std::string& name, Vec3 position, Nav_shape shape, Vec3 size,
                         bool obstacle = false, Quat rotation = {}) {
        auto& o = world.inactive_object(name);
        o.transform().set_position(position);
        o.transform().set_rotation(rotation);
        auto& s = o.add_component<Nav_surface>();
        s.shape = shape;
        s.size = size;
        s.obstacle = obstacle;
        o.set_active(true);
        return s;
    }
    // Every agent's object is called "Walker", a name that the test for the missing mesh expects
    // in its warning.
    Nav_agent& agent(Vec3 position, float speed = 3.5f) {
        auto& o = world.object("Walker");
        o.transform().set_position(position);
        auto& a = o.add_component<Nav_agent>();
        a.speed = speed;
        return a;
    }
    Navigation& nav() { return world.engine().subsystem<Navigation>(); }
    // Steps frames until the agent has walked its path (at most `limit` frames); false if it never
    // did.
    bool walk(Nav_agent& a, int limit = 2000) {
        // The path also ends when the agent stops at the nearest reachable point, so true does not
        // mean that the destination was reached. Callers check the position themselves.
        for (int i = 0; i < limit && a.has_path(); ++i) world.step_frames(1);
        return !a.has_path();
    }

    // Declared before the world, so it is constructed first and destroyed last and can hear
    // messages from the world's whole lifetime.
    Log_capture log;
    Test_world world;
    // Owned by the world; kept so that a test can switch the floor off.
    Nav_surface* floor = nullptr;
};

// True when p lies within `margin` of the box footprint (size along local x and z, turned by yaw).
bool inside_footprint(Vec3 p, Vec3 center, Vec3 size, float yaw_deg, float margin) {
    // Undoing the yaw turns the test into one against an upright rectangle. With size {8, 2, 2},
    // no yaw and margin 0.25, a point is inside when |x| < 4.25 and |z| < 1.25. Height is ignored.
    Vec3 local = Quat::euler(0, yaw_deg, 0).inverse() * (p - center);
    return std::fabs(local.x) < size.x / 2 + margin && std::fabs(local.z) < size.z / 2 + margin;
}

TEST_F(Nav_world, AgentWalksAroundAnObstacleToThePointBehindIt) {
    // Box obstacles given three ways, and boxes low enough to step onto and taller than an
    // agent; the straight line from start to goal crosses each of them.
    struct Case {
        const char* name;
        Nav_shape shape;
        float yaw;
        float height = 2;
    };
    for (Case c : {Case{"box", Nav_shape::box, 0}, Case{"turned box", Nav_shape::box, 30},
                   Case{"mesh", Nav_shape::mesh, 0}, Case{"low box", Nav_shape::box, 0, 0.3f},
                   Case{"tall box", Nav_shape::box, 0, 5}}) {
        SCOPED_TRACE(c.name);
        // Centred at half its height, the box stands on the floor at y = 0 whatever the case's
        // height.
        const Vec3 center{0, c.height / 2, 0}, size{8, c.height, 2};
        auto& obstacle = surface("Wall", center, c.shape, size, true, Quat::euler(0, c.yaw, 0));
        if (c.shape == Nav_shape::mesh) {
            // The same box as a triangle mesh: corners then two triangles per face.
            const Vec3 h = size * 0.5f;
            // The bits of i choose the sign on each axis: bit 0 for x, bit 1 for y, bit 2 for z.
            // Corner 5, for example, is (h.x, -h.y, h.z). The corners are relative to the object,
            // which already stands at the centre.
            for (int i = 0; i < 8; ++i)
                obstacle.vertices.push_back(
                    {(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
            // Corners 0 to 3 have bit 2 clear, so the first two triangles, 0 1 3 and 0 3 2, close
            // the -z face. The other five faces follow in the same way.
            obstacle.indices = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
            // The triangles arrive after the surface went live, so it has to be told that its data
            // changed.
            obstacle.mark_changed();
        }
        auto& a = agent({0, 0, -6}, 4);
        a.set_destination({0, 0, 6});
        ASSERT_TRUE(a.has_path());
        EXPECT_FALSE(a.path_partial());
        // The straight line is 12 long, so anything above 12.5 shows a real detour. This holds for
        // the low box too: an obstacle is walked around even where it could be stepped onto.
        EXPECT_GT(a.remaining_distance(), 12.5f)
            << "the way around is longer than the straight line";

        // The most an agent of speed 4 may travel in one frame. Checking every frame against it
        // rules out jumps round the corners.
        const float step = 4 * Test_world::k_frame;
        Vec3 last = a.transform().position();
        for (int i = 0; i < 600 && a.has_path(); ++i) {
            world.step_frames(1);
            Vec3 p = a.transform().position();
            // The margin of 0.25 demands that the agent's centre keeps some distance from the
            // wall, not merely that it stays out of it.
            ASSERT_FALSE(inside_footprint(p, center, size, c.yaw, 0.25f))
                << "frame " << i << " at " << p;
            ASSERT_LE(distance(p, last), step + 1e-4f) << "frame " << i;
            last = p;
        }
        EXPECT_FALSE(a.has_path());
        EXPECT_LT(distance(a.transform().position(), {0, 0, 6}), 0.05f);

        world.engine().destroy(obstacle.object());
        world.engine().destroy(a.object());
        // The frame lets the destruction take effect, so the next case starts with its own wall
        // alone on the floor.
        world.step_frames(1);
    }
}

TEST_F(Nav_world, UnreachableDestinationEndsAtTheNearestReachablePoint) {
    surface("Wall", {0, 1, 0}, Nav_shape::box, {8, 2, 2}, true);
    // The floor ends at x = 20 and the island starts at x = 30, so no path joins them.
    surface("Island", {35, 0, 0}, Nav_shape::plane, {10, 0, 10});
    struct Case {
        const char* name;
        Vec3 destination;
        Vec3 expected;
        float tolerance;
        // Whether the path stops short of the mesh point nearest to the destination. A destination
        // off the mesh does not by itself make a path partial.
        bool partial;
    };
    // The expected points lie half a unit from the wall's face at z = 1 and from the floor's edge
    // at x = 20, since agents do not walk right up to either. The tolerance of 0.35 leaves room
    // for the exact place of the mesh border.
    for (Case c : {
             // Off the mesh but near it: its nearest point on the mesh is reachable.
             Case{"inside the obstacle", {0, 1, 0.5f}, {0, 0, 1.5f}, 0.35f, false},
             Case{"high above the floor", {5, 30, 5}, {5, 0, 5}, 0.05f, false},
             // Nearest to a part of the mesh that cannot be reached from the floor.
             Case{"on the island", {35, 0, 0}, {19.5f, 0, 0}, 0.35f, true},
             Case{"beside the island", {30, 0, -10}, {19.5f, 0, -10}, 0.35f, true},
         }) {
        SCOPED_TRACE(c.name);
        auto& a = agent({0, 0, -6});
        a.set_destination(c.destination);
        // Read before walking, because it describes the path that is about to be used up.
        EXPECT_EQ(a.path_partial(), c.partial);
        ASSERT_TRUE(walk(a));
        EXPECT_LT(distance(a.transform().position(), c.expected), c.tolerance)
            << a.transform().position();
        world.engine().destroy(a.object());
        world.step_frames(1);
    }
}

TEST_F(Nav_world, StopFlagHoldsTheAgentAtOnceAndClearingItResumes) {
    auto& a = agent({0, 0, -10}, 4);
    a.set_destination({0, 0, 10});
    world.step_frames(30);
    Vec3 held = a.transform().position();
    // At speed 4, 30 frames of 1/60 second cover 2 units; 1.9 leaves a little slack.
    ASSERT_GT(held.z, -10 + 1.9f);

    a.is_stopped = true;
    world.step_frames(30);
    // Exact equality is intended: a stopped agent must not drift or coast at all, and it keeps its
    // path for later.
    EXPECT_EQ(a.transform().position(), held);
    EXPECT_TRUE(a.has_path());

    a.is_stopped = false;
    world.step_frames(1);
    // The first frame after the stop already covers a full step, so the agent does not need to
    // gather speed.
    EXPECT_NEAR(distance(a.transform().position(), held), 4 * Test_world::k_frame, 1e-4f);
    EXPECT_TRUE(walk(a));
    EXPECT_LT(distance(a.transform().position(), {0, 0, 10}), 0.05f);
}

TEST_F(Nav_world, AgentCoversItsSpeedTimesTheScaledFrameTime) {
    struct Case {
        float speed, frame, time_scale, step;
    };
    // The last number is speed times frame time times scale, such as 3 * 1/60 * 0.5 = 0.025. A
    // scale of 0 freezes the agent.
    for (Case c : {Case{2, 1.0f / 60, 1, 0.0333333f}, Case{5, 1.0f / 30, 1, 0.1666667f},
                   Case{3, 1.0f / 60, 0.5f, 0.025f}, Case{4, 1.0f / 60, 0, 0}}) {
        SCOPED_TRACE(testing::Message()
                     << "speed " << c.speed << " frame " << c.frame << " scale " << c.time_scale);
        world.engine().time().time_scale = c.time_scale;
        auto& a = agent({-10, 0, 3}, c.speed);
        a.set_destination({10, 0, 3});
        Vec3 last = a.transform().position();
        // Even the fastest case covers about 3.3 of the 20 units in these frames, so no step is
        // cut short by arrival.
        for (int i = 0; i < 20; ++i) {
            world.step_frames(1, c.frame);
            Vec3 p = a.transform().position();
            EXPECT_NEAR(distance(p, last), c.step, 1e-4f)
                << "frame " << i;
            EXPECT_NEAR(p.y, 0, 1e-3f);
            last = p;
        }
        // Put back so that the frame that clears the agent away, and whatever follows, runs at
        // normal speed.
        world.engine().time().time_scale = 1;
        world.engine().destroy(a.object());
        world.step_frames(1);
    }
}

TEST_F(Nav_world, AgentTurnsTowardItsWayAtItsAngularSpeed) {
    struct Case {
        float angular_speed;
        float yaw_after_one_frame, yaw_after_a_second;
    };
    // One frame is 1/60 second, so 360 degrees a second gives 6 in the first frame. The turn stops
    // at the 90 degrees needed, while 60 a second has reached just 60 after a second. At 0 the
    // agent walks without turning.
    for (Case c : {Case{360, 6, 90}, Case{60, 1, 60}, Case{0, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << "angular speed " << c.angular_speed);
        auto& a = agent({-10, 0, 0}, 1);
        a.angular_speed = c.angular_speed;
        a.set_destination({10, 0, 0});  // due +x, a quarter turn from the agent's +z
        // Yaw measured from +z towards +x: atan2(0, 1) is 0 and atan2(1, 0) is 90 degrees.
        auto yaw = [&] {
            Vec3 f = a.transform().forward();
            return std::atan2(f.x, f.z) * k_rad_to_deg;
        };
        world.step_frames(1);
        EXPECT_NEAR(yaw(), c.yaw_after_one_frame, 1e-3f);
        // Together with the frame above this makes 60 frames, one second.
        world.step_frames(59);
        EXPECT_NEAR(yaw(), c.yaw_after_a_second, 1e-2f);
        EXPECT_NEAR(a.transform().up().y, 1, 1e-6f) << "kept upright";
        world.engine().destroy(a.object());
        world.step_frames(1);
    }
}

TEST_F(Nav_world, AgentStaysOnASlopedSurface) {
    // A ramp rising 10 degrees toward +z, beside the floor.
    const Quat tilt = Quat::euler(-10, 0, 0);
    surface("Ramp", {60, 0, 0}, Nav_shape::plane, {10, 0, 30}, false, tilt);
    const Vec3 normal = tilt * Vec3::up();
    // Solves the plane equation for y, with the plane through (60, 0, 0) and perpendicular to the
    // normal. At z = 10 this gives 10 * tan(10 degrees), about 1.76.
    auto height = [&](Vec3 p) { return -(normal.x * (p.x - 60) + normal.z * p.z) / normal.y; };
    ASSERT_GT(height({60, 0, 10}), 1.5f);

    auto& a = agent({60, height({60, 0, -10}), -10});
    a.set_destination({60, height({60, 0, 10}), 10});
    ASSERT_TRUE(a.has_path());
    for (int i = 0; i < 400 && a.has_path(); ++i) {
        world.step_frames(1);
        Vec3 p = a.transform().position();
        // Checked in every frame, as an agent that kept its starting height or cut through the
        // ramp could still end at the right place.
        ASSERT_NEAR(p.y, height(p), 0.15f) << "frame " << i;
    }
    EXPECT_LT(distance(a.transform().position(), {60, height({60, 0, 10}), 10}), 0.2f);
}

// Sets its agent's destination to its target every physics step, as a chasing enemy does.
class Chaser : public Behaviour {
  public:
    // Not owned, and it must be set before the first physics step, because fixed_update uses it
    // without a check.
    Nav_agent* agent = nullptr;
    Vec3 target;
    int steps = 0;
    void fixed_update() override {
        // The count drives the wobble: x shifts by 0, 0.05 or 0.1 and z by 0 or 0.05, so the
        // destination is never more than about 0.11 from the target.
        ++steps;
        // A target that wobbles a little every step.
        agent->set_destination(target +
                               Vec3{0.05f * float(steps % 3), 0, 0.05f * float(steps % 2)});
    }
};

TEST_F(Nav_world, DestinationSetEveryStepPlansOnlyWhenItMovesOrTheAgentLeavesItsCorridor) {
    // A long wall down the middle: a path on its left side shares no polygon with its right side.
    surface("Wall", {0, 1, 0}, Nav_shape::box, {4, 2, 30}, true);
    auto& a = agent({-10, 0, -10}, 3);
    auto& chaser = a.object().add_component<Chaser>();
    chaser.agent = &a;
    chaser.target = {-10, 0, 10};
    world.step_frames(60);
    // Shows that the destination really was set dozens of times, so the single plan below means
    // that small shifts were absorbed.
    EXPECT_GT(chaser.steps, 40);
    EXPECT_EQ(a.plans(), 1);

    chaser.target = {-6, 0, 10};
    // Two frames leave room for at least one physics step to pass the new target on.
    world.step_frames(2);
    EXPECT_EQ(a.plans(), 2) << "a target that moved by more than the tolerance is planned for";

    // Carried to the other side of the wall (as a push would): it plans again from there, once.
    a.transform().set_position({10, 0, 0});
    world.step_frames(1);
    EXPECT_EQ(a.plans(), 3);
    // More frames with the chaser still active: the new path must hold, without a plan for each
    // step.
    world.step_frames(30);
    EXPECT_EQ(a.plans(), 3);

    // With the chaser off the destination no longer shifts and the path can run out. The last one
    // still includes the wobble, hence the wider tolerance of 0.3.
    chaser.set_enabled(false);
    EXPECT_TRUE(walk(a));
    EXPECT_LT(distance(a.transform().position(), {-6, 0, 10}), 0.3f);
}

TEST_F(Nav_world, NearestPointOfTheWholeMeshIsThatOfASearchThatTakesInEverything) {
    // Ground with a hole cut by an obstacle, a raised deck, a sloped ramp and a far island.
    surface("Pillar", {6, 1, 6}, Nav_shape::box, {3, 2, 3}, true);
    surface("Deck", {-10, 3, 10}, Nav_shape::box, {8, 0.5f, 8});
    surface("Ramp", {10, 1, -12}, Nav_shape::plane, {6, 0, 10}, false, Quat::euler(20, 0, 0));
    surface("Island", {120, -5, 0}, Nav_shape::plane, {10, 0, 10});
    ASSERT_TRUE(nav().ready());
    // Reaches far beyond the island at x = 120 and the jumps of up to 400 in height, so this
    // search considers the whole mesh.
    const Vec3 everything{2000, 2000, 2000};
    // A wandering point (as a flying target is asked for step after step), now and then
    // jumping far away, high above or below the mesh.
    Vec3 p{0, 1, 0};
    // A fixed seed gives the same points in every run, so a failing point can be found again by
    // its number.
    unsigned seed = 7;
    auto next = [&] {
        // Unsigned overflow wraps around by definition, and the generator relies on it.
        seed = seed * 1103515245u + 12345u;
        // The lowest 8 bits are dropped because they repeat in short cycles. The remainder 0 to
        // 2000 maps to -1 to 1 in steps of 0.001; 1000 gives 0.
        return static_cast<float>((seed >> 8) % 2001u) / 1000.0f - 1.0f;  // -1 .. 1
    };
    for (int i = 0; i < 600; ++i) {
        // Points 49, 99 and so on up to 599 jump far away; the rest move at most 3 units along an
        // axis. This covers both a search close to the last answer and one far from it.
        if (i % 50 == 49) {
            p = Vec3{next() * 150, next() * 400, next() * 150};
        } else {
            p = p + Vec3{next() * 3, next() * 2, next() * 3};
        }
        SCOPED_TRACE(testing::Message() << "point " << i << ": " << p);
        const Nav_location fast = nav().nearest(p);
        const Nav_location full = nav().nearest(p, everything);
        ASSERT_TRUE(full);
        EXPECT_EQ(fast.poly, full.poly);
        EXPECT_EQ(distance(fast.point, full.point), 0.0f);
        // A repeated question must give the same polygon, whatever the searches before it left
        // behind.
        EXPECT_EQ(nav().nearest(p).poly, full.poly) << "asked again for the same point";
    }
}

TEST(Navigation_search, APathAcrossThousandsOfPolygonsIsFoundWhole) {
    set_log_to_stderr(false);
    Test_world world;
    world.engine().create_scene("Forest");
    auto surface = [&](const std::string& name, Vec3 position, Nav_shape shape, Vec3 size,
                       bool obstacle) {
        auto& o = world.inactive_object(name);
        o.transform().set_position(position);
        auto& s = o.add_component<Nav_surface>();
        s.shape = shape;
        s.size = size;
        s.obstacle = obstacle;
        o.set_active(true);
    };
    // Pillars on a grid cut the floor into thousands of polygons, far more than a short search
    // needs.
    surface("Floor", {}, Nav_shape::plane, {160, 0, 160}, false);
    // 39 by 39 pillars, 1521 in all, stand 4 units apart from -76 to 76, so lanes of 3 units
    // remain between them.
    for (int i = -19; i <= 19; ++i)
        for (int j = -19; j <= 19; ++j)
            surface("Pillar", {i * 4.0f, 1, j * 4.0f}, Nav_shape::box, {1, 2, 1}, true);
    auto& nav = world.engine().subsystem<Navigation>();
    ASSERT_TRUE(nav.ready());
    // Guards the purpose of the test: on a coarser mesh the path below would be found without a
    // long search.
    ASSERT_GT(nav.polygon_count(), 2000);
    // Runs from one corner of the floor to the opposite one, outside the grid at both ends, so the
    // search has to cross the whole field.
    auto path = nav.find_path({-78, 0, -78}, {78, 0, 78});
    ASSERT_TRUE(path);
    EXPECT_FALSE(path->truncated);
    EXPECT_FALSE(path->partial);
    EXPECT_LT(distance(path->end.point, {78, 0, 78}), 0.1f);
    set_log_to_stderr(true);
}

TEST_F(Nav_world, BuildIsLoggedWithTheSceneAndPolygonCount) {
    ASSERT_TRUE(nav().build());
    ASSERT_GT(nav().polygon_count(), 0);
    const std::string expected =
        "navigation mesh for Arena: " + std::to_string(nav().polygon_count()) + " polygons in ";
    ASSERT_EQ(log.count(expected), 1u);
    for (const std::string& line : log.lines()) {
        if (line.find(expected) == std::string::npos) continue;
        // A negative start makes the check on ms fail if no number could be read.
        double ms = -1;
        char unit[8] = {};
        auto rest = line.substr(line.find(expected) + expected.size());
        // A result of 2 means that both the time and a unit were read. The width of 7 leaves one
        // byte of unit for the terminator.
        EXPECT_EQ(std::sscanf(rest.c_str(), "%lf %7s", &ms, unit), 2) << line;
        EXPECT_GE(ms, 0);
        EXPECT_STREQ(unit, "ms");
    }

    // A surface added later is in the mesh by the end of the frame, without asking.
    const int before = nav().polygon_count();
    surface("Wall", {0, 1, 0}, Nav_shape::box, {8, 2, 2}, true);
    world.step_frames(1);
    // One message from the explicit build and one from the rebuild during the frame; adding a
    // surface must not cause more.
    EXPECT_EQ(log.count("navigation mesh for Arena: "), 2u);
    EXPECT_GT(nav().polygon_count(), before) << "the hole splits the floor into more polygons";

    Scene& other = world.engine().create_scene("Level_2");
    // A mesh can be built for a scene passed in, and the message must then name that scene and not
    // "Arena".
    ASSERT_TRUE(nav().build_for_scene(other));
    EXPECT_TRUE(log.contains("navigation mesh for Level_2: "));
}

TEST_F(Nav_world, AgentNoticesAnObstacleAddedWhileItWalks) {
    auto& a = agent({0, 0, -10}, 4);
    a.set_destination({0, 0, 10});
    // After 20 frames the agent is near z = -8.7, well short of the wall about to appear, so there
    // is still room to walk around it.
    world.step_frames(20);
    const Vec3 center{0, 1, 0}, size{8, 2, 2};
    surface("Wall", center, Nav_shape::box, size, true);
    for (int i = 0; i < 600 && a.has_path(); ++i) {
        world.step_frames(1);
        ASSERT_FALSE(inside_footprint(a.transform().position(), center, size, 0, 0.25f))
            << "frame " << i;
    }
    EXPECT_LT(distance(a.transform().position(), {0, 0, 10}), 0.05f);
    // One plan for the destination and one for the new wall; the walk itself needs no more.
    EXPECT_EQ(a.plans(), 2);
}

TEST_F(Nav_world, BrokenMeshSurfaceIsLeftOutWithAMessage) {
    struct Case {
        const char* name;
        std::vector<int> indices;
        const char* message;
    };
    // In the last case index 7 is the sixth number, at position 5 counted from 0, and the surface
    // has vertices 0 to 3.
    for (const Case& c : {Case{"no triangles", {}, "mesh has no triangles"},
                          Case{"partial triangle",
                               {0, 1, 2, 0},
                               "mesh has 4 indices, which is not a whole number of triangles"},
                          Case{"index out of range",
                               {0, 1, 2, 0, 2, 7},
                               "mesh index 7 at position 5 is outside its 4 vertices"}}) {
        SCOPED_TRACE(c.name);
        // The surface has the same name in every case, so older messages are dropped to leave
        // those of this case.
        log.clear();
        auto& s = surface("Broken", {0, 0, 30}, Nav_shape::mesh, {});
        s.vertices = {{0, 0, 0}, {0, 0, 5}, {5, 0, 5}, {5, 0, 0}};
        s.indices = c.indices;
        s.mark_changed();
        // No frame is stepped here: asking whether the mesh is ready is enough to build it from
        // the changed surfaces, and one broken surface must not spoil the rest.
        ASSERT_TRUE(nav().ready()) << "the floor still makes a mesh";
        EXPECT_TRUE(log.contains(
            std::string("navigation surface of 'Broken' in scene 'Arena' is left out: ") +
            c.message))
            << testing::PrintToString(log.lines());
        world.engine().destroy(s.object());
        world.step_frames(1);
    }
}

TEST_F(Nav_world, AgentWithoutAMeshWarnsOnceAndStaysPut) {
    // The floor is the single surface in this world, so without it there is nothing to build a
    // mesh from.
    floor->set_enabled(false);
    auto& a = agent({0, 0, 0});
    for (int i = 0; i < 5; ++i) {
        // Each round asks for a different destination, so the one warning below is not explained
        // by the requests being the same.
        a.set_destination({float(i), 0, 5});
        world.step_frames(1);
    }
    EXPECT_FALSE(a.has_path());
    EXPECT_EQ(a.transform().position(), Vec3{});
    EXPECT_EQ(log.count("navigation agent of 'Walker': there is no navigation mesh"), 1u);
}

TEST(Navigation_scene, SceneFileGetsItsMeshInTheFrameItLoads) {
    set_log_to_stderr(false);
    Log_capture log;
    Type_registry registry;
    register_platform_types(registry);
    ASSERT_TRUE(registry.problems().empty()) << testing::PrintToString(registry.problems());
    // Declared before the world, so the files outlive the engine that reads them.
    test_support::Asset_folder folder;
    folder.write_build({"Yard"});
    folder.write_scene("Yard", R"({"objects": [
        {"name": "Floor", "components": [{"type": "Nav_surface", "size": [30, 0, 30]}]},
        {"name": "Wall", "position": [0, 1, 0],
         "components": [{"type": "Nav_surface", "shape": "box", "size": [8, 2, 2], "obstacle": true}]},
        {"name": "Walker", "position": [0, 0, -6],
         "components": [{"type": "Nav_agent", "speed": 5, "angular_speed": 0}]}]})");
    Test_world world;
    auto& scenes = world.engine().subsystem<Scene_manager>();
    // Scenes are found through the registry and the folder's paths, so this has to come before
    // load_scene. An empty result means that no problems were reported.
    ASSERT_TRUE(scenes.configure(registry, folder.paths()).empty());
    ASSERT_TRUE(scenes.load_scene("Yard"));
    world.step_frames(1);
    EXPECT_EQ(log.count("navigation mesh for Yard: "), 1u) << "built once, when the scene loaded";

    auto* agent = world.engine().find_active<Nav_agent>();
    ASSERT_NE(agent, nullptr);
    // The speed comes from the scene file, which shows that the component's fields were read.
    EXPECT_EQ(agent->speed, 5);
    agent->set_destination({0, 0, 6});
    for (int i = 0; i < 600 && agent->has_path(); ++i) {
        world.step_frames(1);
        ASSERT_FALSE(
            inside_footprint(agent->transform().position(), {0, 1, 0}, {8, 2, 2}, 0, 0.25f));
    }
    EXPECT_LT(distance(agent->transform().position(), {0, 0, 6}), 0.05f);
    // The shorter text matches a build for any scene, so this also rules out a second mesh under
    // another name.
    EXPECT_EQ(log.count("navigation mesh for "), 1u) << "no rebuild without a change";
    set_log_to_stderr(true);
}

}  // namespace

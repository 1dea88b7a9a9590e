/*
 * Checks how a Camera maps world points to pixels and back, and which camera counts as the main
 * one. The fixture sets the screen to 200 by 100 before each test, so the centre is pixel (100,
 * 50) and the view is twice as wide as high. A screen point carries its depth in z, which is what
 * lets screen_to_world() undo world_to_screen().
 */
#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "support/test_world.h"
#include "support/vec_expect.h"

using namespace platform;
using test_support::Test_world;

namespace {

using test_support::expect_near;

class Camera_test : public ::testing::Test {
protected:
    void SetUp() override { world.engine().subsystem<Screen>().set_size(200, 100); }
    Camera& make(Vec3 position, Vec3 euler) {
        auto& o = world.object("Camera");
        o.transform().set_position(position);
        o.transform().set_euler_angles(euler);
        return o.add_component<Camera>();
    }
    Test_world world;
};

TEST_F(Camera_test, PerspectiveProjectsToPixelsWithDepth) {
    Camera& cam = make({0, 0, 0}, {0, 0, 0});
    cam.field_of_view = 90;  // at depth 10 the view is 20 high and 40 wide
    struct Case {
        Vec3 world, screen;
    } cases[] = {
        {{0, 0, 10}, {100, 50, 10}},
        {{10, 0, 10}, {150, 50, 10}},
        {{-20, -10, 10}, {0, 0, 10}},
        {{0, 5, 5}, {100, 100, 5}},
    };
    // In the second case x = 10 is half of the 20 units to the right edge, so the pixel is 100 +
    // 50 = 150. In the last, the half height at depth 5 is 5, so y = 5 lands on row 100: screen y
    // grows upwards.
    for (auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.world);
        Vec3 s = cam.world_to_screen(c.world);
        expect_near(s, c.screen);
        expect_near(cam.screen_to_world(s), c.world);
    }
}

TEST_F(Camera_test, FollowsTheCameraPoseAndCastsRaysThroughPixels) {
    Camera& cam = make({1, 2, 3}, {0, 90, 0});  // looking along +x
    Vec3 target{11, 2, 3};
    expect_near(cam.world_to_screen(target), {100, 50, 10});
    Vec3 off_axis{11, 4, 1};
    Vec3 s = cam.world_to_screen(off_axis);
    // Only x and y go in, so the depth is lost; the point must turn up again at its own distance
    // along the ray.
    Ray ray = cam.screen_point_to_ray({s.x, s.y});
    EXPECT_NEAR(ray.direction.length(), 1, 1e-5f);
    expect_near(ray.point_at(distance(ray.origin, off_axis)), off_axis, 1e-2f);
    EXPECT_NEAR(cam.world_to_view(ray.origin).z, cam.near_clip, 1e-4f)
        << "rays start on the near plane";
}

TEST_F(Camera_test, OrthographicIgnoresDepthForPlacement) {
    Camera& cam = make({0, 0, 0}, {0, 0, 0});
    cam.projection = Projection::orthographic;
    cam.orthographic_size = 5;  // 10 high, 20 wide
    expect_near(cam.world_to_screen({5, 0, 3}), {150, 50, 3});
    expect_near(cam.world_to_screen({5, 0, 30}), {150, 50, 30});
    // Pixel 150 is halfway from centre to edge, so 5 of 10 units; pixel 75 likewise gives 2.5 of
    // 5.
    Ray ray = cam.screen_point_to_ray({150, 75});
    expect_near(ray.direction, {0, 0, 1});
    expect_near(ray.origin, {5, 2.5f, cam.near_clip});
}

TEST_F(Camera_test, WithoutACameraWorldPointsAreScreenPoints) {
    expect_near(world_to_screen_point(nullptr, {12, 34, 5}), {12, 34, 5});
}

TEST_F(Camera_test, MainPrefersTheTaggedCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& plain = make({}, {});
    EXPECT_EQ(Camera::main(), &plain);
    auto& tagged_object = world.object("Main");
    tagged_object.set_tag("MainCamera");
    // Added second, so it wins by its tag and not by order.
    Camera& tagged = tagged_object.add_component<Camera>();
    EXPECT_EQ(Camera::main(), &tagged);
}

}  // namespace

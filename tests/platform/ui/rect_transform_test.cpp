/*
 * Checks where rectangles on a canvas end up, through their positions, corners, sizes and hit
 * tests. The fixture gives an 800 x 600 screen and a canvas that starts as an overlay, so at scale
 * 1 its units are pixels with the origin at the lower left. Tests add children below it, change
 * the screen, the scale settings or the camera, step a frame, and compare with figures worked out
 * by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "support/test_world.h"
#include "support/vec_expect.h"

using namespace platform;
using test_support::Test_world;

namespace {

using test_support::expect_near;

class Rect_layout : public ::testing::Test {
protected:
    void SetUp() override {
        screen().set_size(800, 600);
        canvas_object = &world.object("Canvas");
        canvas = &canvas_object->add_component<Canvas>();
    }
    Screen& screen() { return world.engine().subsystem<Screen>(); }
    // A new child keeps the default rectangle, which several tests rely on: anchored at the
    // parent's centre, pivot in the middle and 100 x 100 units.
    Rect_transform& element(Scene_object& parent, const char* name) {
        return world.engine().create_child(parent, name).add_component<Rect_transform>();
    }
    Test_world world;
    Scene_object* canvas_object = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(Rect_layout, OverlayCanvasCoversTheScreenInPixels) {
    Rect_transform& root = canvas->rect_transform();
    EXPECT_EQ(root.size(), (Vec2{800, 600}));
    expect_near(root.position(), {400, 300, 0});

    Rect_transform& corner = element(*canvas_object, "Corner");
    corner.set_anchors({1, 1}, {1, 1});
    corner.set_pivot({1, 1});
    corner.set_size_delta({100, 50});
    corner.set_anchored_position({-10, -10});
    // The pivot is the top-right corner, 10 units in from (800, 600), so corner 2 is (790, 590);
    // taking off the size of 100 x 50 gives corner 0 at (690, 540).
    auto c = corner.world_corners();
    expect_near(c[2], {790, 590, 0});
    expect_near(c[0], {690, 540, 0});
}

TEST_F(Rect_layout, ResizedScreenKeepsAnchoredPositionsAndStretchesSizes) {
    Rect_transform& corner = element(*canvas_object, "Corner");
    corner.set_anchors({1, 1}, {1, 1});
    corner.set_anchored_position({-10, -10});
    Rect_transform& panel = element(*canvas_object, "Panel");
    panel.set_anchors({0, 0}, {1, 1});
    // Between anchors at opposite corners the delta is added to the parent's size: 1000 - 20 = 980
    // and 500 - 20 = 480 once the screen has changed.
    panel.set_size_delta({-20, -20});
    Rect_transform& inside = element(panel.object(), "Inside");
    inside.set_anchors({0, 0}, {0, 0});
    inside.set_anchored_position({5, 5});

    screen().set_size(1000, 500);
    world.step_frames(1);
    expect_near(corner.position(), {990, 490, 0});
    EXPECT_EQ(corner.anchored_position(), (Vec2{-10, -10}));
    EXPECT_EQ(panel.size(), (Vec2{980, 480}));
    expect_near(inside.position(), {15, 15, 0});  // the panel's lower-left corner is at (10, 10)
}

TEST_F(Rect_layout, ChildrenLaidOutBeforeTheirCanvasKeepTheirAnchors) {
    // A scene file sets the children's rectangles before the canvas wakes and adds its own.
    auto& root = world.inactive_object("Late_canvas");
    Rect_transform& corner = element(root, "Corner");
    corner.set_anchors({1, 1}, {1, 1});
    corner.set_pivot({1, 1});
    corner.set_anchored_position({-10, -10});
    root.add_component<Canvas>();
    root.set_active(true);
    expect_near(corner.world_corners()[2], {790, 590, 0});
}

TEST_F(Rect_layout, MovingTheTransformMovesTheAnchoredPosition) {
    Rect_transform& e = element(*canvas_object, "E");
    // The anchor is the canvas centre (400, 300), so (500, 200) reads back as (100, -100).
    e.set_position({500, 200, 0});
    EXPECT_EQ(e.anchored_position(), (Vec2{100, -100}));
    e.set_pivot({0, 0});
    EXPECT_EQ(e.anchored_position(), (Vec2{100, -100}))
        << "a pivot change keeps the anchored position";
    // With the anchored position kept, the rectangle itself moves: its lower-left corner now lies
    // where its centre was.
    expect_near(e.world_corners()[0], {500, 200, 0});
}

TEST_F(Rect_layout, ScaleFactorShrinksTheCanvasAndScalesItsUnits) {
    canvas->scale_factor = 2;
    world.step_frames(1);
    EXPECT_EQ(canvas->rect_transform().size(), (Vec2{400, 300}));
    Rect_transform& e = element(*canvas_object, "E");
    // 10 units are 20 pixels at factor 2, so the centre moves from 400 to 420; the half width of
    // 50 units reaches 100 pixels to each side.
    e.set_anchored_position({10, 0});
    expect_near(e.position(), {420, 300, 0});
    EXPECT_TRUE(e.contains_screen_point({420 + 99, 300}, nullptr));
    EXPECT_FALSE(e.contains_screen_point({420 + 101, 300}, nullptr)) << "100 units are 200 pixels";
}

TEST_F(Rect_layout, ScalingWithTheScreenFollowsWidthHeightOrTheirLogBlend) {
    struct Case {
        int width, height;
        float match;
        Vec2 reference;
        float factor;
    };
    const Vec2 hd{1280, 720};
    // Match 0 takes the width ratio (800 / 1280 = 0.625), match 1 the height ratio (600 / 720),
    // and 0.5 their geometric mean, so 2560 x 720 gives sqrt(2 * 1). Values of 3 and -1 act as 1
    // and 0, and the reference with a width of zero gives a factor of 1.
    const Case cases[] = {
        {1280, 720, 0, hd, 1},        {800, 450, 0, hd, 0.625f},     {800, 450, 1, hd, 0.625f},
        {1920, 1080, 0.5f, hd, 1.5f}, {800, 600, 0, hd, 0.625f},     {800, 600, 1, hd, 600 / 720.f},
        {800, 600, 0.5f, hd, std::sqrt(0.625f * 600 / 720.f)},       {2560, 720, 0.5f, hd, std::sqrt(2.f)},
        {800, 600, 3, hd, 600 / 720.f},                              {800, 600, -1, hd, 0.625f},
        {800, 600, 0.5f, {0, 720}, 1},
    };
    canvas->scale_mode = Scale_mode::scale_with_screen_size;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " match " +
                     std::to_string(c.match));
        canvas->reference_resolution = c.reference;
        canvas->match_width_or_height = c.match;
        screen().set_size(c.width, c.height);
        world.step_frames(1);
        EXPECT_NEAR(canvas->scale_factor, c.factor, 1e-5f);
        const Vec2 size = canvas->rect_transform().size();
        EXPECT_NEAR(size.x, c.width / c.factor, 1e-2f);
        EXPECT_NEAR(size.y, c.height / c.factor, 1e-2f);
        expect_near(canvas->transform().local_scale(), {c.factor, c.factor, c.factor}, 1e-5f);
    }

    // Here the factor is an input again; in the scaling mode above the canvas overwrites it.
    canvas->scale_mode = Scale_mode::constant_pixel_size;
    canvas->scale_factor = 1;
    screen().set_size(800, 450);
    world.step_frames(1);
    EXPECT_EQ(canvas->scale_factor, 1) << "constant pixel size keeps the scene's factor";
    EXPECT_EQ(canvas->rect_transform().size(), (Vec2{800, 450}));
}

TEST_F(Rect_layout, ExpandKeepsTheWholeReferenceOnWideAndTallScreens) {
    // The smaller ratio wins: the canvas is at least 1280 x 720 units on every screen.
    struct Case {
        int width, height;
        float factor;
        Vec2 units;
    };
    // At 2400 x 1080 the ratios are 1.875 and 1.5; dividing by the smaller gives 1600 x 720 units.
    // At 720 x 1280 the width ratio 0.5625 is the smaller, so the extra units go to the height:
    // 1280 / 0.5625 = 2275.56.
    const Case cases[] = {
        {1280, 720, 1, {1280, 720}},         {2400, 1080, 1.5f, {1600, 720}},
        {720, 1280, 0.5625f, {1280, 2275.56f}}, {1080, 2400, 0.84375f, {1280, 2844.44f}},
        {800, 450, 0.625f, {1280, 720}},
    };
    canvas->scale_mode = Scale_mode::scale_with_screen_size;
    canvas->screen_match_mode = Screen_match_mode::expand;
    canvas->match_width_or_height = 1;  // ignored when expanding
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        screen().set_size(c.width, c.height);
        world.step_frames(1);
        EXPECT_NEAR(canvas->scale_factor, c.factor, 1e-5f);
        EXPECT_NEAR(canvas->rect_transform().size().x, c.units.x, 1e-2f);
        EXPECT_NEAR(canvas->rect_transform().size().y, c.units.y, 1e-2f);
    }
}

TEST_F(Rect_layout, CameraCanvasFillsTheViewAndTakesPointsThroughIt) {
    auto& cam_object = world.object("Camera");
    cam_object.transform().set_position({0, 0, -5});
    Camera& cam = cam_object.add_component<Camera>();
    canvas->render_mode = Render_mode::screen_space_camera;
    canvas->world_camera = &cam;
    canvas->plane_distance = 10;
    world.step_frames(1);
    ASSERT_EQ(canvas->camera(), &cam);
    // The camera is at z = -5 and the plane 10 in front of it, which puts the canvas at z = 5.
    expect_near(canvas->rect_transform().position(), {0, 0, 5});

    Rect_transform& e = element(*canvas_object, "E");
    e.set_size_delta({100, 100});
    e.set_anchored_position({200, 0});
    // World coordinates are no longer pixels, so the centre has to go through the camera: 200
    // units right of 400 is 600, at the plane's depth of 10. Half of the 100-unit width is 50
    // pixels, so 645 is inside and 655 outside.
    Vec3 center = cam.world_to_screen(e.position());
    expect_near(center, {600, 300, 10}, 1e-2f);
    EXPECT_TRUE(e.contains_screen_point({645, 345}, &cam));
    EXPECT_FALSE(e.contains_screen_point({655, 300}, &cam));
}

}  // namespace

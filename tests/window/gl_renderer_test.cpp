// The window's renderer in this process, drawing small scenes built in code into a hidden
// window's frame (on the display tests/window/with_display gives, or SDL's off-screen one).

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/app/window.h"
#include "platform/particles/particle_effect.h"
#include "platform/render/camera.h"
#include "platform/render/debug_draw.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"
#include "support/asset_folder.h"
#include "support/shipped_templates.h"
#include "support/test_world.h"

using namespace platform;
using test_support::Asset_folder;
using test_support::Test_world;

namespace {

// The pixel boxes in the tests are worked out from this size, whose middle is at (160, 90).
constexpr int k_w = 320, k_h = 180;
constexpr Color k_background{0, 0, 0.5f, 1};

// Draws one helper line across the middle of the screen at z = 10.
class Line_drawer : public Behaviour {
  public:
    // The ends lie 20 units to either side at distance 10, so the line is meant to run past both
    // edges of the view.
    void on_debug_overlay(Debug_draw& d) override {
        d.line({-20, 0, 10}, {20, 0, 10}, {1, 1, 0, 1});
    }
};

class Gl_frame : public ::testing::Test {
  protected:
    // The window comes first because the renderer needs its OpenGL context to initialise. Without
    // a window the test is skipped, not failed, and its body does not run. The camera is made
    // last, once the world exists to hold it.
    void SetUp() override {
        Window_settings s;
        s.width = k_w;
        s.height = k_h;
        s.visible = false;
        s.allow_offscreen = true;
        opened = Window::open(s);
        if (!opened.window) GTEST_SKIP() << "no OpenGL: " << opened.error;
        world = std::make_unique<Test_world>();
        // The screen gets the window's size, so that canvas layout and world_to_screen give
        // positions that match the pixels of the frame read back.
        engine().subsystem<Screen>().set_size(k_w, k_h);
        std::string error;
        ASSERT_TRUE(engine().subsystem<Gl_renderer>().initialise(error)) << error;
        Scene_object& cam = world->object("Camera");
        camera = &cam.add_component<Camera>();
        camera->background_color = k_background;
    }
    // Drops the engine and its renderer while the window, and so the context, is still held by the
    // fixture. After a skipped set-up the pointer is null and the reset does nothing.
    void TearDown() override { world.reset(); }

    Engine& engine() { return world->engine(); }
    // Each call steps the world by one frame before reading the picture, so changes made to
    // components beforehand show in it, and time moves on between two calls.
    Rgba_image draw() {
        world->step_frames(1);
        return engine().subsystem<Gl_renderer>().read_frame();
    }
    // A root overlay canvas with one image child of the given size, centred on the screen.
    Ui_image& overlay_image(Vec2 size) {
        Scene_object& c = world->object("Canvas");
        c.add_component<Canvas>();
        Scene_object& child = engine().create_child(c, "Image");
        child.add_component<Rect_transform>().set_size_delta(size);
        return child.add_component<Ui_image>();
    }

    // Declared before the world so that it is destroyed after it.
    Window_open_result opened;
    std::unique_ptr<Test_world> world;
    Camera* camera = nullptr;
};

// Counts the pixels of a half-open box, x1 and y1 excluded, whose red, green and blue each lie
// within the tolerance of the wanted colour; alpha is ignored. Row 0 is the top of the picture.
// Nothing is clipped here, so the box must lie inside the image.
int count(const Rgba_image& image, int x0, int y0, int x1, int y1, Rgba8 c, int tolerance = 6) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Rgba8 p = image.at(x, y);
            n += std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance &&
                 std::abs(p.b - c.b) <= tolerance;
        }
    return n;
}

TEST_F(Gl_frame, HelperLinesAreDrawnInEditorModeOnly) {
    world->object("Lines").add_component<Line_drawer>();
    const Rgba8 yellow{255, 255, 0, 255};
    Rgba_image playing = draw();
    // The drawer is already in the scene here, so the editor mode set below is the one thing that
    // differs between the two frames.
    EXPECT_EQ(count(playing, 0, 0, k_w, k_h, yellow), 0);
    engine().set_editor_mode(true);
    Rgba_image editing = draw();
    // Four rows, 88 to 91, are searched because the line may fall on either side of the middle;
    // 316 of the 320 columns' worth of yellow is enough.
    EXPECT_GE(count(editing, 0, k_h / 2 - 2, k_w, k_h / 2 + 2, yellow), k_w - 4)
        << "a line across the whole width, at the screen's middle";
}

TEST_F(Gl_frame, FilledImagesShowTheirShareOnly) {
    Ui_image& image = overlay_image({100, 100});
    image.color = {1, 0, 0, 1};
    image.image_type = Image_type::filled;
    const Rgba8 red{255, 0, 0, 255};
    // The 100-pixel square centred on the screen starts at column 110 and row 40.
    const int l = k_w / 2 - 50, t = k_h / 2 - 50;
    struct Case {
        Fill_method method;
        float amount;
        // The quarters of the square expected red: top-left, top-right, bottom-left, bottom-right.
        bool quarters[4];
    };
    // Half a vertical fill keeps the bottom. The two radial cases together fix the start and the
    // direction: a quarter shows the top right alone, and three quarters leave out just the top
    // left, so the fill runs clockwise from the top.
    const Case cases[] = {
        {Fill_method::horizontal, 0.5f, {true, false, true, false}},
        {Fill_method::vertical, 0.5f, {false, false, true, true}},
        {Fill_method::radial, 0.25f, {false, true, false, false}},
        {Fill_method::radial, 0.75f, {false, true, true, true}},
    };
    for (const Case& c : cases) {
        // The last digit of the trace is the amount in quarters: 2 for a half, 3 for 0.75.
        SCOPED_TRACE(static_cast<int>(c.method) * 10 + static_cast<int>(c.amount * 4));
        image.fill_method = c.method;
        image.set_fill_amount(c.amount);
        Rgba_image frame = draw();
        for (int q = 0; q < 4; ++q) {
            // The bit q % 2 picks the column and q / 2 the row. Each 40-pixel box sits 5 pixels
            // inside its 50-pixel quarter, away from the fill's edges: quarter 3 starts at (165,
            // 95), and a full box holds 40 * 40 = 1600 pixels.
            const int x0 = l + (q % 2) * 50 + 5, y0 = t + (q / 2) * 50 + 5;
            const int reds = count(frame, x0, y0, x0 + 40, y0 + 40, red);
            if (c.quarters[q])
                EXPECT_EQ(reds, 1600) << "quarter " << q;
            else
                EXPECT_EQ(reds, 0) << "quarter " << q;
        }
    }
}

TEST_F(Gl_frame, CameraAndWorldCanvasesAreDrawnThroughTheCamera) {
    Scene_object& c = world->object("Camera_canvas");
    Canvas& canvas = c.add_component<Canvas>();
    canvas.render_mode = Render_mode::screen_space_camera;
    canvas.world_camera.reset(camera);
    canvas.plane_distance = 10;
    Scene_object& child = engine().create_child(c, "Panel");
    auto& rect = child.add_component<Rect_transform>();
    // With no size added to the anchors, the panel is exactly the left half of its canvas at full
    // height.
    rect.set_anchors({0, 0}, {0.5f, 1});
    rect.set_size_delta({0, 0});
    child.add_component<Ui_image>().color = {0, 1, 0, 1};

    Scene_object& w = world->object("Sign");
    Canvas& sign = w.add_component<Canvas>();
    sign.render_mode = Render_mode::world_space;
    w.transform().set_position({0, 0, 5});
    // Canvas units become hundredths of a world unit, so the 100-unit board below is one unit
    // wide.
    w.transform().set_local_scale({0.01f, 0.01f, 0.01f});
    Scene_object& board = engine().create_child(w, "Board");
    board.add_component<Rect_transform>().set_size_delta({100, 100});
    board.add_component<Ui_image>().color = {1, 1, 1, 1};

    Rgba_image frame = draw();
    // The box stops 40 pixels short of the middle, at column 120, to keep clear of the board,
    // which stands in front of the panel's plane at distance 10.
    EXPECT_EQ(count(frame, 0, 0, k_w / 2 - 40, k_h, {0, 255, 0, 255}), (k_w / 2 - 40) * k_h)
        << "the camera canvas fills the left half of the view";
    EXPECT_GE(
        count(frame, k_w / 2 - 10, k_h / 2 - 10, k_w / 2 + 10, k_h / 2 + 10, {255, 255, 255, 255}),
        400)
        << "the world-space board stands 5 ahead, a metre wide";
    // The top right corner must still show the camera's background, which proves that the panel
    // does not spread past its half.
    EXPECT_EQ(count(frame, k_w - 20, 0, k_w, 20, to_rgba8(k_background)), 400);
}

TEST_F(Gl_frame, ParticlesAndHalfTransparentMeshesAreBlendedOverWhatIsBehind) {
    Scene_object& wall = world->object("Wall");
    wall.transform().set_position({0, 0, 10});
    wall.transform().set_local_scale({40, 40, 1});
    wall.add_component<Renderer>(Mesh::cube()).set_color({0.6f, 0.6f, 0.6f, 1});
    Scene_object& glass = world->object("Glass");
    glass.transform().set_position({-3, 0, 5});
    glass.transform().set_local_scale({2, 2, 0.1f});
    glass.add_component<Renderer>(Mesh::cube()).set_color({1, 0, 0, 0.5f});
    Scene_object& sparks = world->object("Sparks");
    sparks.transform().set_position({3, 0, 5});
    Particle_effect& p = sparks.add_component<Particle_effect>();
    // With no automatic start, no emission rate and no speed, the one particle is the one emitted
    // by hand below, and it stays at the object's position.
    p.play_on_awake = false;
    p.start_speed = 0;
    p.start_size = 1;
    p.start_color = {1, 1, 0, 1};
    p.emission_rate = 0;

    // Taken before the particle exists, to show that the yellow found later comes from it and not
    // from the scene.
    Rgba_image before = draw();
    p.emit(1);
    Rgba_image frame = draw();
    const Vec3 glass_at = camera->world_to_screen({-3, 0, 5});
    const Rgba8 wall_px = frame.at(10, 10);
    // world_to_screen measures y from the bottom while image rows run from the top, hence the
    // subtraction from the height.
    const Rgba8 glass_px =
        frame.at(static_cast<int>(glass_at.x), k_h - static_cast<int>(glass_at.y));
    EXPECT_GT(glass_px.r, wall_px.r) << "tinted red";
    // Green tells the cases apart: opaque red glass would leave almost none, and missing glass
    // would leave as much as the bare wall. Blending lands in between.
    EXPECT_GT(glass_px.g, 20) << "the grey wall shows through";
    EXPECT_LT(glass_px.g, wall_px.g);
    const Vec3 spark_at = camera->world_to_screen({3, 0, 5});
    const int sx = static_cast<int>(spark_at.x), sy = k_h - static_cast<int>(spark_at.y);
    EXPECT_EQ(count(before, sx - 3, sy - 3, sx + 3, sy + 3, {255, 255, 0, 255}, 20), 0);
    EXPECT_EQ(count(frame, sx - 3, sy - 3, sx + 3, sy + 3, {255, 255, 0, 255}, 20), 36)
        << "the particle's middle is its colour";
}

TEST_F(Gl_frame, SpritesComeFromTheAssetsPngFiles) {
    Asset_folder assets;
    assets.write_build({});
    Rgba_image duo(2, 1);
    duo.at(0, 0) = {255, 0, 0, 255};
    duo.at(1, 0) = {0, 0, 255, 255};
    std::filesystem::create_directories(assets.root() / "sprites");
    std::string error;
    ASSERT_TRUE(write_png(assets.root() / "sprites" / "duo.png", duo, error)) << error;
    // Points the sprite lookup at the temporary folder; the image then names the file without its
    // folder or extension.
    engine().subsystem<Scene_manager>().configure(test_support::platform_registry(),
                                                  assets.paths());

    Ui_image& image = overlay_image({100, 50});
    image.sprite = "duo";
    Rgba_image frame = draw();
    const int l = k_w / 2 - 50, t = k_h / 2 - 25;
    // Each texel is stretched to 50 pixels, with centres 25 and 75 pixels from the left edge. The
    // boxes, 5 to 20 and 80 to 95, stay outside those centres, so smoothing between the two texels
    // cannot mix their colours there.
    EXPECT_EQ(count(frame, l + 5, t + 5, l + 20, t + 45, {255, 0, 0, 255}), 15 * 40)
        << "the left texel";
    EXPECT_EQ(count(frame, l + 80, t + 5, l + 95, t + 45, {0, 0, 255, 255}), 15 * 40)
        << "the right texel";
}

}  // namespace

// Cubes of one mesh share one draw and keep their own colours; what the view cannot show is not
// drawn, and what lies outside the shadow's box casts no shadow. No light is placed, so the
// default one casts shadows: one shadow draw, one lit draw.
TEST_F(Gl_frame, InstancesOfOneMeshShareADrawAndWhatTheViewCannotShowIsNotDrawn) {
    const Color colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}};
    for (int i = 0; i < 3; ++i) {
        Scene_object& cube = world->object("Cube");
        cube.transform().set_position({-4.0f + 4.0f * i, 0, 10});
        cube.add_component<Renderer>(Mesh::cube()).set_color(colours[i]);
    }
    for (int i = 0; i < 5; ++i) {
        Scene_object& behind = world->object("Behind");
        // Two cubes stand just behind the camera, near enough to cast shadows into the view, and
        // three stand 200 units back, beyond the shadow's box.
        behind.transform().set_position({static_cast<float>(i), 0, i < 2 ? -10.0f : -200.0f});
        behind.add_component<Renderer>(Mesh::cube());
    }
    draw();
    const Render_stats& stats = engine().subsystem<Gl_renderer>().stats();
    EXPECT_EQ(stats.meshes, 3) << "the five behind the camera are left out";
    EXPECT_EQ(stats.draw_calls, 2);
    // That makes 3 * 12 = 36 lit triangles and 5 * 12 = 60 in the shadow draw, 96 in all.
    EXPECT_EQ(stats.triangles, (3 + 5) * 12) << "12 triangles a cube: three lit; the three in view "
                                                "and the two just behind the camera cast shadows";

    Rgba_image frame = draw();
    for (int i = 0; i < 3; ++i) {
        // A unit cube centred at z = 10 has its near face at 9.5, so the sample point lies on the
        // surface that is seen.
        const Vec3 at = camera->world_to_screen({-4.0f + 4.0f * i, 0, 9.5f});
        const Rgba8 p = frame.at(static_cast<int>(at.x), k_h - 1 - static_cast<int>(at.y));
        const Color c = colours[i];
        // Lighting changes the brightness, so each channel is only tested as on or off around 60.
        // The low blue also tells a cube from the background, whose blue is about 128.
        EXPECT_EQ(p.r > 60, c.r > 0) << "cube " << i;
        EXPECT_EQ(p.g > 60, c.g > 0) << "cube " << i;
        EXPECT_LT(p.b, 60) << "cube " << i;
    }
}

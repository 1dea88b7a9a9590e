/*
 * Builds a joystick on a canvas from scene text, touches it and checks what it reads, where its
 * knob goes and which events it raises. Touches reach it in two ways: by calling its pointer
 * handlers directly, or by an input script that runs through the UI. Stick_scene's constructor
 * steps one frame so that the joystick has started before a test uses it, which is why settings
 * such as the dead zone go into the scene text. Readings are in base radii, with 1 at the base's
 * edge, so pixel distances depend on the canvas scale in force.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "core/game_administrator.h"
#include "game/game_types.h"
#include "launch/fixed_joystick.h"
#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/scene/scene_loader.h"
#include "platform/ui/canvas.h"
#include "platform/input/pointer_event.h"
#include "platform/ui/rect_transform.h"
#include "support/asset_folder.h"
#include "support/test_world.h"
#include "support/vec_expect.h"

using namespace platform;
using test_support::Test_world;
using test_support::expect_near;

namespace {

// Notes the joystick's events in the order they come.
class Stick_listener : public Behaviour {
  public:
    std::vector<std::string> heard;
    void listen(Joystick& j) {
        j.Touch_position_event.add(this, &Stick_listener::Position);
        j.Touch_activity.add(this, &Stick_listener::Activity);
    }
    void Position(Vec2 v) {
        heard.push_back("position " + std::to_string(v.x) + " " + std::to_string(v.y));
    }
    void Activity(bool on) { heard.push_back(on ? "pressed" : "released"); }
};

// Gives the text Stick_listener::Position stores, through the same std::to_string with its six
// decimals: position(0.25f, 0) is "position 0.250000 0.000000".
std::string position(float x, float y) {
    return "position " + std::to_string(x) + " " + std::to_string(y);
}

// A scene on an 800 x 600 screen: the game state, a camera and a canvas holding a joystick
// whose base (radius 100 canvas units) sits 100 left of and 50 below the canvas centre, with
// the knob inside it. `stick` and `canvas` add fields to the joystick and the canvas.
struct Stick_scene {
    // Both strings are pasted in after the last field of their component, so a non-empty one must
    // start with a comma. The frame at the end runs the joystick's start with the listener already
    // subscribed.
    explicit Stick_scene(Test_world& w, const std::string& stick = "",
                         const std::string& canvas = "")
        : world(w), loader(game_registry(), Asset_paths(test_support::shipped_assets())) {
        w.engine().subsystem<Screen>().set_size(800, 600);
        const std::string text = R"({"name": "T", "objects": [
          {"name": "Game", "components": [{"type": "Game_administrator"}]},
          {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
          {"name": "Canvas", "components": [{"type": "Canvas")" +
                                 canvas + R"(}], "children": [
            {"name": "Stick", "position": [-100, -50, 0], "components": [
              {"type": "Rect_transform", "size_delta": [200, 200]}, {"type": "Ui_image"},
              {"type": "FixedJoystick", "background": {"ref": "Canvas/Stick/Base"},
               "handle": {"ref": "Canvas/Stick/Base/Knob"})" +
                                 stick + R"(}],
             "children": [{"name": "Base", "components": [
                 {"type": "Rect_transform", "size_delta": [200, 200], "pivot": [0, 0]},
                 {"type": "Ui_image"}],
               "children": [{"name": "Knob", "components": [
                 {"type": "Rect_transform", "size_delta": [60, 60], "anchor_min": [0, 0],
                  "anchor_max": [1, 0], "anchored_position": [30, 30]},
                 {"type": "Ui_image"}]}]}]}]}]})";
        Scene_read read = loader.read_scene_text(text, "T.json");
        EXPECT_TRUE(read.ok()) << to_string(read.errors);
        loader.build(w.engine(), *read.scene);
        Scene& scene = *w.engine().active_scene();
        joystick = find_by_path(scene, "Canvas/Stick")->get_component<FixedJoystick>();
        base = find_by_path(scene, "Canvas/Stick/Base")->get_component<Rect_transform>();
        knob = find_by_path(scene, "Canvas/Stick/Base/Knob")->get_component<Rect_transform>();
        listener = &w.object("Listener").add_component<Stick_listener>();
        listener->listen(*joystick);
        w.step_frames(1);
    }
    // The base's centre on the screen, in pixels.
    Vec2 center() const {
        // The base's position is the place of its pivot, which is its middle only after the
        // joystick has started. Going through the canvas's own camera makes this work for each
        // render mode used here.
        const Canvas* c = joystick->object().get_component_in_parent<Canvas>();
        Vec3 s = world_to_screen_point(c->camera(), base->position());
        return {s.x, s.y};
    }
    // A pointer event `radii` base radii from the base's centre, `scale` pixels per canvas unit.
    Pointer_event at(Vec2 radii, float scale = 1) const {
        Pointer_event e;
        // 100 is the base's radius in canvas units: half a radius at scale 1.5 is 0.5 * 100 * 1.5
        // = 75 pixels.
        e.position = center() + Vec2{radii.x * 100 * scale, radii.y * 100 * scale};
        return e;
    }

    // Each test declares its world before the scene, so the world outlives this reference and the
    // raw pointers below, which point into its objects.
    Test_world& world;
    Scene_loader loader;
    FixedJoystick* joystick = nullptr;
    Rect_transform* base = nullptr;
    Rect_transform* knob = nullptr;
    Stick_listener* listener = nullptr;
};

// The scene text gives the base a pivot of (0, 0) and the knob anchors from (0, 0) to (1, 0) at
// (30, 30), so their centred values here come from the joystick's start in the constructor's
// frame.
TEST(Joystick, ItRegistersWithTheGameStateAndCentresBaseAndKnobWhenItStarts) {
    Test_world w;
    Stick_scene s(w);
    EXPECT_EQ(Game_administrator::Instance()->Find_out_joystick(), s.joystick);
    EXPECT_EQ(s.base->pivot(), (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(s.knob->anchor_min(), (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(s.knob->anchor_max(), (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(s.knob->pivot(), (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(s.knob->anchored_position(), (Vec2{0, 0}));
}

TEST(Joystick, APressDragAndReleaseOnTheScreenReachTheListenersInOrder) {
    Test_world w;
    Stick_scene s(w, R"(, "handleRange": 1.5)", R"(, "scale_factor": 2)");
    const Vec2 c = s.center();
    Input_script script;
    script.pointer_down(2, c + Vec2{50, 0});   // a quarter radius: 50 px of 200
    script.pointer_move(3, c + Vec2{400, 0});  // two radii
    script.pointer_up(4, c + Vec2{400, 0});
    w.engine().subsystem<Input>().set_script(std::move(script));

    w.step_frames(2);
    // Two radii are cut to 1, and the knob goes 1 * 100 units * the handleRange of 1.5 = 150
    // canvas units, whatever the scale factor.
    EXPECT_FLOAT_EQ(s.joystick->Horizontal(), 1);
    expect_near(s.knob->anchored_position(), {150, 0}, 1e-4f);
    w.step_frames(1);
    EXPECT_EQ(s.joystick->Direction(), (Vec2{0, 0}));
    EXPECT_EQ(s.knob->anchored_position(), (Vec2{0, 0}));
    EXPECT_EQ(s.listener->heard, (std::vector<std::string>{position(0.25f, 0), "pressed",
                                                           position(1, 0), "released"}));
}

// The axis option is applied first: (3, 4) limited to Horizontal reads 1, not 0.6, and (0.5, 0.5)
// limited to Vertical has length 0.5 and falls inside a dead zone of 0.6, though the whole touch
// is 0.71 long. A length over 1 is scaled down to 1, so (-3, 4) with length 5 becomes (-0.6, 0.8).
TEST(Joystick, DeadZoneLengthLimitAndAxisOptionsShapeTheInput) {
    struct Case {
        const char* settings;
        Vec2 touch;  // in base radii from the centre
        Vec2 input;
    } cases[] = {
        {"", {0.3f, 0.4f}, {0.3f, 0.4f}},
        {R"(, "deadZone": 0.2)", {0.1f, 0}, {0, 0}},
        {R"(, "deadZone": -0.2)", {0, -0.15f}, {0, 0}},  // taken as 0.2 when it starts
        {R"(, "deadZone": 0.2)", {0.25f, 0}, {0.25f, 0}},
        {"", {2, 0}, {1, 0}},
        {"", {-3, 4}, {-0.6f, 0.8f}},
        {R"(, "axisOptions": "Horizontal")", {0.5f, 0.5f}, {0.5f, 0}},
        {R"(, "axisOptions": "Horizontal")", {3, 4}, {1, 0}},
        {R"(, "axisOptions": "Vertical")", {0.5f, 0.5f}, {0, 0.5f}},
        {R"(, "axisOptions": "Vertical", "deadZone": 0.6)", {0.5f, 0.5f}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.settings << " touch " << c.touch);
        Test_world w;
        // A negative handleRange counts by its size: an input of 0.3 must put the knob at 0.3 *
        // 100 * 2 = 60, on the touch's side.
        Stick_scene s(w, c.settings + std::string(R"(, "handleRange": -2)"));
        s.joystick->on_pointer_down(s.at(c.touch));
        expect_near(s.joystick->Direction(), c.input, 1e-4f);
        expect_near(s.knob->anchored_position(), {c.input.x * 200, c.input.y * 200}, 1e-4f);
        // Stops the test before the index below if an event is missing. Even a touch inside the
        // dead zone raises a position before "pressed".
        ASSERT_EQ(s.listener->heard.size(), 2u);
        EXPECT_EQ(s.listener->heard[1], "pressed");
    }
}

TEST(Joystick, ACameraCanvasMeasuresThroughItsCamera) {
    Test_world w;
    Stick_scene s(w, "",
                  R"(, "render_mode": "screen_space_camera", "plane_distance": 10,
                     "world_camera": {"ref": "Camera", "component": "Camera"})");
    w.step_frames(1);
    const Vec2 c = s.center();
    EXPECT_NEAR(c.x, 300, 1e-2f);
    EXPECT_NEAR(c.y, 250, 1e-2f);
    Pointer_event e;
    // The base's radius is 100 pixels here, so this offset reads (0.5, -0.8); its length of 0.94
    // stays under the limit of 1.
    e.position = c + Vec2{50, -80};
    s.joystick->on_pointer_down(e);
    expect_near(s.joystick->Direction(), {0.5f, -0.8f}, 1e-4f);
}

TEST(Joystick, OnACanvasScalingWithTheScreenTheBasesEdgeStillReadsOne) {
    Test_world w;
    // On the 800 x 600 screen a 1600 x 1200 reference gives a factor of 0.5: the base's radius
    // of 100 units is 50 pixels.
    Stick_scene s(w, "",
                  R"(, "scale_mode": "scale_with_screen_size",
                     "reference_resolution": [1600, 1200])");
    const float diagonal = std::sqrt(0.5f);
    // The first pass runs at 800 / 1600 = 0.5. The resize at its end gives 2400 / 1600 = 1.5 for
    // the second, so a joystick that has already started must follow the new scale.
    for (float scale : {0.5f, 1.5f}) {
        SCOPED_TRACE(::testing::Message() << "pixels per unit " << scale);
        for (Vec2 edge : {Vec2{1, 0}, Vec2{0, -1}, Vec2{diagonal, diagonal}}) {
            s.joystick->on_pointer_down(s.at(edge, scale));
            expect_near(s.joystick->Direction(), edge, 1e-4f);
            s.joystick->on_pointer_drag(s.at(edge * 0.5f, scale));
            expect_near(s.joystick->Direction(), edge * 0.5f, 1e-4f);
            s.joystick->on_pointer_up(s.at(edge * 0.5f, scale));
        }
        w.engine().subsystem<Screen>().set_size(2400, 1800);
        w.step_frames(1);
    }

    // Pressed through the UI just inside the base's right edge.
    Input_script script;
    // The radius is 150 pixels now, so 149 is still on the base and reads 149 / 150.
    script.pointer_down(1, s.center() + Vec2{149, 0});
    w.engine().subsystem<Input>().set_script(std::move(script));
    w.step_frames(2);
    EXPECT_NEAR(s.joystick->Horizontal(), 149.0f / 150.0f, 1e-4f);
}

TEST(Joystick, SnappingReadsMinusOneZeroOrOneByTheInputsAngleFromUp) {
    struct Case {
        const char* settings;
        Vec2 input;
        float horizontal, vertical;
    } cases[] = {
        {"", {0.3f, 0.9f}, 0, 1},     // 18 degrees from up: mostly up
        {"", {0.9f, 0.3f}, 1, 0},     // 72 degrees: mostly sideways
        {"", {-0.9f, -0.3f}, -1, 0},  // 108 degrees
        {"", {0.3f, -0.9f}, 0, -1},   // 162 degrees: mostly down
        {"", {0.6f, 0.6f}, 1, 1},     // 45 degrees
        {"", {0, 0}, 0, 0},
        {R"(, "axisOptions": "Horizontal")", {0.1f, 0}, 1, 0},
        {R"(, "axisOptions": "Vertical")", {0, -0.1f}, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.settings << " input " << c.input);
        Test_world w;
        Stick_scene s(w, c.settings);
        s.joystick->on_pointer_down(s.at(c.input));
        EXPECT_NEAR(s.joystick->Horizontal(), c.input.x, 1e-5f) << "no snapping asked for";
        // Snapping acts when a value is read, not when the pointer moves: no new event comes
        // between these calls and the reads below. On a joystick limited to one axis only the sign
        // counts, so 0.1 reads 1.
        s.joystick->SnapX(true);
        s.joystick->SnapY(true);
        EXPECT_EQ(s.joystick->Horizontal(), c.horizontal);
        EXPECT_EQ(s.joystick->Vertical(), c.vertical);
    }
}

TEST(Joystick, AReleaseRaisesNoPositionAndAJoystickOutsideACanvasSaysSo) {
    Test_world w;
    Stick_scene s(w);
    s.joystick->on_pointer_down(s.at({0.5f, 0}));
    s.joystick->on_pointer_drag(s.at({0, 0.5f}));
    // The release brings the input back to zero but sends only "released", so (0, 0.5) stays the
    // last position a listener heard.
    s.joystick->on_pointer_up(s.at({0, 0.5f}));
    EXPECT_EQ(s.listener->heard, (std::vector<std::string>{position(0.5f, 0), "pressed",
                                                           position(0, 0.5f), "released"}));

    // Capturing starts before the joystick is made, so the message is caught whether it comes on
    // adding or on start.
    Log_capture log;
    auto& loose = w.object("Loose");
    loose.add_component<Rect_transform>();
    loose.add_component<FixedJoystick>();
    w.step_frames(1);
    EXPECT_TRUE(log.contains("The Joystick is not placed inside a canvas"));
}

}  // namespace

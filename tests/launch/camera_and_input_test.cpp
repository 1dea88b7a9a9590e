/*
 * Steps a small test world frame by frame and checks the follow camera and the input poller by
 * what they leave behind. The camera tests share a fixture whose target walks one unit a frame, so
 * an expected camera place is the target's place in that frame plus the offset. The poller tests
 * run a script of key and pointer events dated by frame number and compare the strings a listener
 * kept. They step one frame first, for the listener to subscribe, and clear its list, so the
 * script's events begin at frame 2.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "launch/camera_control.h"
#include "launch/controller_player.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"
#include "support/level_fixture.h"
#include "support/test_world.h"

using namespace platform;
using test_support::Level_fixture;
using test_support::Test_world;

namespace {

// Moves its object one unit along z in every update.
class Walker : public Behaviour {
  public:
    void update() override { transform().translate({0, 0, 1}); }
};

class Follow_camera : public ::testing::Test {
  protected:
    Follow_camera() : level(world) {
        level.start();
        auto& o = world.object("Camera");
        o.transform().set_position({0, 10, -20});
        cam = &o.add_component<Camera>();
        control = &o.add_component<Camera_control>();
        control->Offset = {0, 3, -8};
        target = &world.object("Point");
        target->transform().set_position({1, 2, 49});
        target->add_component<Walker>();
        control->Add_point_player(target);
    }
    Vec3 camera_position() const { return control->transform().position(); }

    // Declared before level, which is built from it: members are initialised in this order and
    // destroyed in reverse, so the world outlives the level.
    Test_world world;
    Level_fixture level;
    Camera* cam = nullptr;
    Camera_control* control = nullptr;
    Scene_object* target = nullptr;
};

// No frame is stepped here, so the camera must have reached the game state while the fixture added
// the components, after level.start().
TEST_F(Follow_camera, ItRegistersItsCameraWithTheGameState) {
    EXPECT_EQ(level.game->Find_out_camera(), cam);
}

TEST_F(Follow_camera, SwitchedOnItSitsAtTheOffsetFromWhereTheTargetMovedInThatFrame) {
    world.step_frames(3);
    EXPECT_EQ(camera_position(), (Vec3{0, 10, -20})) << "switched off, it stays put";
    // The three frames took the target to z 52; put back at 49, its next update brings it to 50
    // and the camera to 50 - 8 = 42.
    target->transform().set_position({1, 2, 49});
    control->Change_activity(true);
    world.step_frames(1);  // the target walks to z = 50 in this frame's update
    EXPECT_EQ(camera_position(), (Vec3{1, 5, 42}));
    world.step_frames(1);
    EXPECT_EQ(camera_position(), (Vec3{1, 5, 43}));
}

// Each run of 120 frames is two seconds at 60 frames a second, enough for the view to come within
// 0.1 of its end value: 14 wider at full speed, then back to the 60 set here.
TEST_F(Follow_camera, TheViewWidensWithTheTargetsSpeedAndNarrowsWhenItSlows) {
    cam->field_of_view = 60;
    control->Change_activity(true);
    world.step_frames(120);  // one unit a frame: 60 units a second, past the full 40
    EXPECT_NEAR(cam->field_of_view, 74, 0.1f);
    // With its Walker off the target stands still, so its speed drops to zero while following
    // stays on.
    target->get_component<Walker>()->set_enabled(false);
    world.step_frames(120);
    EXPECT_NEAR(cam->field_of_view, 60, 0.1f);
}

TEST_F(Follow_camera, AGoneTargetLeavesTheCameraWhereItIs) {
    control->Change_activity(true);
    Ref<Scene_object> point(target);
    world.engine().destroy(*target);
    world.step_frames(1);  // removed at the end of this frame
    ASSERT_FALSE(point);
    const Vec3 before = camera_position();
    world.step_frames(2);
    EXPECT_EQ(camera_position(), before);
}

TEST_F(Follow_camera, InTheEditorOverlayDebugModePlacesTheCameraWhileSwitchedOff) {
    world.engine().set_editor_mode(true);
    world.step_frames(1);
    EXPECT_EQ(camera_position(), (Vec3{0, 10, -20}));
    control->Debug_mode = true;
    world.step_frames(1);
    // Compares with the target's present place, so the check holds whether or not the Walker runs
    // in editor mode.
    EXPECT_EQ(camera_position(), target->transform().position() + control->Offset);
}

// Records what the poller hands out, one line per callback.
class Poller_listener : public Behaviour {
  public:
    std::vector<std::string> heard;
    // Needs Instance() to be set already, so each test adds the Controller_player before its
    // listener.
    void on_start() override {
        Controller_player* p = Controller_player::Instance();
        p->Attack_d.add(this, &Poller_listener::Attack);
        p->Jump_d.add(this, &Poller_listener::Jump);
        p->Move_d.add(this, &Poller_listener::Move);
        p->Rotation_camera_d.add(this, &Poller_listener::Rotate);
    }
    void Attack() { heard.push_back("attack"); }
    void Jump() { heard.push_back("jump"); }
    void Move(int v, int h) {
        heard.push_back("move " + std::to_string(v) + " " + std::to_string(h));
    }
    void Rotate(float v, float h) {
        if (v != 0 || h != 0)
            heard.push_back("rotate " + std::to_string(v) + " " + std::to_string(h));
    }
};

TEST(Input_poller, KeysAndMouseReachTheSubscribersInOrderEveryFrame) {
    Test_world w;
    w.object("Input").add_component<Controller_player>();
    auto& listener = w.object("Listener").add_component<Poller_listener>();
    w.step_frames(1);
    listener.heard.clear();

    using K = Key_code;
    Input_script script;
    script.key_down(2, K::W).key_down(2, K::S);                  // W wins over S
    script.key_up(3, K::W);                                      // S alone
    script.key_up(4, K::S).key_down(4, K::A).key_down(4, K::D);  // D wins over A
    script.key_up(5, K::D);                                      // A alone, Space down
    script.key_down(5, K::Space);
    script.key_up(7, K::A);  // Space still held
    script.key_up(8, K::Space);
    script.pointer_down(8, {100, 100});  // the mouse was at (0, 0)
    script.pointer_move(9, {110, 80}).pointer_up(9, {110, 80});
    w.engine().subsystem<Input>().set_script(std::move(script));
    // Runs frames 2 to 9. Each of them gives one move line, even "move 0 0"; an attack or jump in
    // the same frame comes before it and a rotation after it, as frames 5 and 8 show.
    w.step_frames(8);

    // The mouse axes read 0.1 a pixel: the press at (100, 100) is 10 up and 10 across, the drag
    // to (110, 80) -2 and 1.
    EXPECT_EQ(listener.heard,
              (std::vector<std::string>{"move 1 0", "move -1 0", "move 0 1", "jump", "move 0 -1",
                                        "move 0 -1", "move 0 0", "attack", "move 0 0",
                                        "rotate 10.000000 10.000000", "move 0 0",
                                        "rotate -2.000000 1.000000"}));
}

TEST(Input_poller, BoundKeysReplaceTheFixedOnesAndArrowsMoveAsLettersDo) {
    Test_world w;
    w.store().set_string("Fire_key", "K");
    w.store().set_string("Jump_key", "no such key");  // keeps Space
    auto& poller = w.object("Input").add_component<Controller_player>();
    // These fields name store entries, and the entry's text names the key: Fire_key leads to "K".
    // They are set before the first step, so they are in place when the poller starts.
    poller.Attack_key_name = "Fire_key";
    poller.Jump_key_name = "Jump_key";
    auto& listener = w.object("Listener").add_component<Poller_listener>();
    w.step_frames(1);
    listener.heard.clear();

    using K = Key_code;
    Input_script script;
    script.click(2, {10, 10});                       // the fixed Mouse0: no attack now
    script.key_press(4, K::K);                       // the bound key attacks
    script.key_press(6, K::Space);                   // a stored name that is no key: Space
    script.key_down(8, K::UpArrow).key_down(8, K::DownArrow);  // up wins over down
    script.key_up(9, K::UpArrow).key_up(9, K::DownArrow).key_down(9, K::LeftArrow);
    script.key_up(10, K::LeftArrow);
    w.engine().subsystem<Input>().set_script(std::move(script));
    w.step_frames(9);
    std::vector<std::string> heard;
    // Drops the idle moves and the rotations that the click's pointer movement causes, which
    // leaves the four actions under test.
    for (const std::string& h : listener.heard)
        if (!h.starts_with("rotate") && h != "move 0 0") heard.push_back(h);
    EXPECT_EQ(heard, (std::vector<std::string>{"attack", "jump", "move 1 0", "move 0 -1"}));
    EXPECT_EQ(poller.Find_out_attack_key(), K::K);
    EXPECT_EQ(poller.Find_out_jump_key(), K::Space);
}

TEST(Input_poller, APressOfTheMouseOnTheInterfaceIsNoAttack) {
    Test_world w;
    w.engine().subsystem<Screen>().set_size(800, 600);
    auto& canvas = w.object("Canvas");
    canvas.add_component<Canvas>();
    auto& button = w.engine().create_child(canvas, "Button");
    // A size of 100 by 100 around (400, 300) covers x 350 to 450 and y 250 to 350: the first click
    // lands on the button, the one at (20, 20) beside it, where it counts as an attack.
    button.add_component<Rect_transform>(Vec2{100, 100});
    button.add_component<Ui_image>();
    w.object("Input").add_component<Controller_player>();
    auto& listener = w.object("Listener").add_component<Poller_listener>();
    w.step_frames(1);
    listener.heard.clear();
    // The button sits in the middle of the screen: a press there is the button's.
    w.engine().subsystem<Input>().set_script(Input_script().click(2, {400, 300}).click(4, {20, 20}));
    w.step_frames(4);
    EXPECT_EQ(std::count(listener.heard.begin(), listener.heard.end(), "attack"), 1);
}

}  // namespace

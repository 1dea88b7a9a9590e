/*
 * Checks which interface element a pointer reaches and which hooks then run. Scripted input moves
 * the pointer, Ui_system finds the topmost graphic under it, and events climb from there to the
 * nearest ancestor that handles them. Recorders write what they receive into a journal shared
 * through a global pointer, which the fixture sets before each test and clears after it, and tests
 * compare the journal's lines in order. Buttons are checked by their click counts instead, and a
 * tap on an unknown name by the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"
#include "support/test_world.h"

using namespace platform;
using test_support::Test_world;

namespace {

// Points at the running test's journal. The hooks write through it without a check, so they may
// run only between SetUp and TearDown.
std::vector<std::string>* g_journal = nullptr;

// Notes every pointer hook it receives with its tag and the pointer's position.
class Pointer_recorder : public Behaviour {
public:
    std::string tag = "r";
    // Writes lines such as panel:enter@400. Only x is kept, cut to a whole number, so a change in
    // y alone would not show.
    void note(const char* what, const Pointer_event& e) {
        g_journal->push_back(tag + ":" + what + "@" +
                             std::to_string(static_cast<int>(e.position.x)));
    }
    void on_pointer_enter(const Pointer_event& e) override { note("enter", e); }
    void on_pointer_exit(const Pointer_event& e) override { note("exit", e); }
    void on_pointer_down(const Pointer_event& e) override { note("down", e); }
    void on_pointer_up(const Pointer_event& e) override { note("up", e); }
    void on_pointer_click(const Pointer_event& e) override { note("click", e); }
    void on_pointer_drag(const Pointer_event& e) override { note("drag", e); }
};

// Handles only presses, so clicks bubble past it.
class Press_only : public Behaviour {
public:
    void on_pointer_down(const Pointer_event&) override { g_journal->push_back("press_only:down"); }
};

class Ui_pointer : public ::testing::Test {
protected:
    void SetUp() override {
        g_journal = &journal;
        world.engine().subsystem<Screen>().set_size(800, 600);
        canvas_object = &world.object("Canvas");
        canvas_object->add_component<Canvas>();
    }
    void TearDown() override { g_journal = nullptr; }

    // An image of 100 x 100 centred at (x, y) on the screen.
    Scene_object& box(Scene_object& parent, const char* name, float x, float y) {
        auto& o = world.engine().create_child(parent, name);
        auto& r = o.add_component<Rect_transform>();
        r.set_size_delta({100, 100});
        r.set_position({x, y, 0});
        o.add_component<Ui_image>();
        return o;
    }
    Pointer_recorder& recorder(Scene_object& o, const char* tag) {
        auto& r = o.add_component<Pointer_recorder>();
        r.tag = tag;
        return r;
    }
    // Frame numbers are passed on as they are, so a script that follows another carries on the
    // count, as with frames 3 and 4 after a first run of two.
    void run(Input_script script, int frames) {
        world.engine().subsystem<Input>().set_script(std::move(script));
        world.step_frames(frames);
    }
    // Hands over the lines so far and leaves the journal empty, so the next comparison sees only
    // what happened after it.
    std::vector<std::string> take() { return std::exchange(journal, {}); }

    std::vector<std::string> journal;
    Test_world world;
    Scene_object* canvas_object = nullptr;
};

using Lines = std::vector<std::string>;

TEST_F(Ui_pointer, TopmostTargetGetsThePressAndHiddenTargetsAreSkipped) {
    auto& below = box(*canvas_object, "Below", 400, 300);
    auto& above = box(*canvas_object, "Above", 420, 300);
    recorder(below, "below");
    recorder(above, "above");
    auto& ui = world.engine().subsystem<Ui_system>();
    // The boxes span x 350 to 450 and 370 to 470: 410 lies in both, 360 only in the lower one.
    EXPECT_EQ(&ui.raycast({410, 300})->object(), &above) << "the later sibling is on top";
    EXPECT_EQ(&ui.raycast({360, 300})->object(), &below);
    EXPECT_EQ(ui.raycast({10, 10}), nullptr);

    above.get_component<Ui_image>()->raycast_target = false;
    EXPECT_EQ(&ui.raycast({410, 300})->object(), &below) << "not a raycast target: pointers pass";
    // Restored so that being inactive is the only thing that hides it in the next check.
    above.get_component<Ui_image>()->raycast_target = true;
    above.set_active(false);
    EXPECT_EQ(&ui.raycast({410, 300})->object(), &below) << "inactive: pointers pass";

    auto& top_canvas_object = world.object("Top");
    top_canvas_object.add_component<Canvas>().sort_order = 5;
    world.step_frames(1);
    auto& on_top = box(top_canvas_object, "OnTop", 400, 300);
    // 10 beats the other canvas's 5 although that canvas was added later; at 0 it loses again. The
    // box called Above is still inactive, which leaves Below as the hit here.
    canvas_object->get_component<Canvas>()->sort_order = 10;
    EXPECT_EQ(&ui.raycast({400, 300})->object(), &below) << "the higher sort order wins";
    canvas_object->get_component<Canvas>()->sort_order = 0;
    EXPECT_EQ(&ui.raycast({400, 300})->object(), &on_top);
}

TEST_F(Ui_pointer, PressReleaseOverTheSameTargetClicksAndBubblesToHandlers) {
    auto& panel = box(*canvas_object, "Panel", 400, 300);
    recorder(panel, "panel");
    box(panel, "Icon", 400, 300);  // no handler of its own: events bubble to the panel

    run(Input_script().click(1, {400, 300}), 2);
    EXPECT_EQ(take(),
              (Lines{"panel:enter@400", "panel:down@400", "panel:up@400", "panel:click@400"}));

    // Released elsewhere: up, but no click.
    run(Input_script().pointer_down(3, {410, 300}).pointer_up(4, {700, 50}), 2);
    // No enter comes first because the mouse is still over the panel from the first script. The up
    // goes to the panel that took the press, though the pointer is then at 700, and the exit
    // follows it.
    EXPECT_EQ(take(), (Lines{"panel:down@410", "panel:up@700", "panel:exit@700"}));
}

TEST_F(Ui_pointer, EachEventGoesToTheNearestHandlerOfItsKind) {
    auto& panel = box(*canvas_object, "Panel", 400, 300);
    recorder(panel, "panel");
    // Covers the panel exactly, so the hit starts at the knob and the panel gets just what bubbles
    // up to it.
    auto& knob = box(panel, "Knob", 400, 300);
    knob.add_component<Press_only>();
    run(Input_script().click(1, {400, 300}), 2);
    EXPECT_EQ(take(), (Lines{"panel:enter@400", "press_only:down", "panel:click@400"}))
        << "the press stays on the knob; the click bubbles to the panel; the knob gets the up, "
           "which it does not handle";
}

TEST_F(Ui_pointer, DragFollowsThePressEvenOffTheTarget) {
    auto& pad = box(*canvas_object, "Pad", 400, 300);
    recorder(pad, "pad");
    // Pointer 0 is a touch here. The pad spans x 350 to 450, so the drag to 600 is far outside it
    // and still arrives, since the pad took the press.
    run(Input_script()
            .pointer_down(1, {400, 300}, 0)
            .pointer_move(2, {430, 300}, 0)
            .pointer_move(3, {430, 300}, 0)  // no movement: no drag
            .pointer_move(4, {600, 300}, 0)
            .pointer_up(5, {600, 300}, 0),
        5);
    EXPECT_EQ(take(), (Lines{"pad:enter@400", "pad:down@400", "pad:drag@430", "pad:drag@600",
                             "pad:up@600", "pad:exit@600"}))
        << "a touch enters at its press and exits at its release";
}

TEST_F(Ui_pointer, MouseHoverEntersAndExitsTheChainUnderIt) {
    auto& left = box(*canvas_object, "Left", 200, 300);
    auto& right = box(*canvas_object, "Right", 600, 300);
    recorder(left, "left");
    recorder(right, "right");
    recorder(*canvas_object, "canvas");  // the canvas has no graphic: it is never hit itself
    run(Input_script()
            .pointer_move(1, {200, 300})
            .pointer_move(2, {600, 300})
            .pointer_move(3, {5, 5}),
        3);
    // Enter runs from the inner element outwards. Going from left to right the pointer stays
    // within the canvas's children, so the canvas gets neither an exit nor a second enter until
    // everything is left at (5, 5).
    EXPECT_EQ(take(), (Lines{"left:enter@200", "canvas:enter@200", "left:exit@600",
                             "right:enter@600", "right:exit@5", "canvas:exit@5"}));

    // An element that moves under a still mouse is entered too.
    right.transform().set_position({5, 5, 0});
    // No scripted input is due in this frame; the hover is worked out anew all the same.
    world.step_frames(1);
    EXPECT_EQ(take(), (Lines{"right:enter@5", "canvas:enter@5"}));
}

TEST_F(Ui_pointer, ScriptedTapPressesANamedButtonOnce) {
    auto& fire = box(*canvas_object, "Fire", 700, 100);
    Button& button = fire.add_component<Button>();
    int clicks = 0;
    auto& counter_object = world.object("Counter");
    auto& counter = counter_object.add_component<Behaviour>();
    button.on_click.add_persistent(counter, "count", [&] { ++clicks; });

    auto parsed = Input_script::parse("1 tap Fire\n5 tap Fire");
    ASSERT_TRUE(parsed.script) << parsed.error;
    button.interactable = false;
    world.engine().subsystem<Input>().set_script(*parsed.script);
    // Covers the tap at frame 1 only; the one at frame 5 falls in the second group of three, when
    // the button is interactable.
    world.step_frames(3);
    EXPECT_EQ(clicks, 0) << "not interactable";
    button.interactable = true;
    world.step_frames(3);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(world.engine().subsystem<Input>().get_mouse_button(0))
        << "the tap released the button";
}

TEST_F(Ui_pointer, ButtonsOnACanvasScalingWithTheScreenAreHitWhereTheyAreDrawn) {
    // Laid out for 1280 x 720, shown at 640 x 360 (factor 0.5): a 200 x 100 button whose
    // centre is 150 and 100 units in from the top-right corner sits at (565, 310), 100 x 50 px.
    world.engine().subsystem<Screen>().set_size(640, 360);
    Canvas& canvas = *canvas_object->get_component<Canvas>();
    canvas.scale_mode = Scale_mode::scale_with_screen_size;
    canvas.reference_resolution = {1280, 720};
    world.step_frames(1);
    auto& fire = world.engine().create_child(*canvas_object, "Fire");
    auto& rect = fire.add_component<Rect_transform>();
    rect.set_anchors({1, 1}, {1, 1});
    rect.set_size_delta({200, 100});
    rect.set_anchored_position({-150, -100});
    fire.add_component<Ui_image>();
    Button& button = fire.add_component<Button>();
    int clicks = 0;
    auto& counter = world.object("Counter").add_component<Behaviour>();
    button.on_click.add_persistent(counter, "count", [&] { ++clicks; });

    auto& ui = world.engine().subsystem<Ui_system>();
    ASSERT_TRUE(ui.screen_center_of(fire));
    EXPECT_NEAR(ui.screen_center_of(fire)->x, 565, 1e-3f);
    EXPECT_NEAR(ui.screen_center_of(fire)->y, 310, 1e-3f);
    // The half size is 50 x 25 pixels, so an offset of (45, 20) is inside and one of 55 is not.
    EXPECT_EQ(ui.raycast({565 + 45, 310 + 20}), fire.get_component<Ui_image>());
    EXPECT_EQ(ui.raycast({565 + 55, 310}), nullptr) << "100 units are 50 pixels";

    run(Input_script().click(1, {565 + 45, 310 - 20}), 2);
    EXPECT_EQ(clicks, 1);
    // An unscaled button would have a half width of 100 and take a press 90 to the left.
    run(Input_script().click(1, {565 - 90, 310}), 2);
    EXPECT_EQ(clicks, 1) << "where the unscaled button would reach";

    world.engine().subsystem<Screen>().set_size(1920, 1080);
    // The factor is now 1.5: the centre is (1920 - 225, 1080 - 150) = (1695, 930) and the half
    // width 150, so 140 to the right still hits.
    run(Input_script().click(1, {1920 - 150 * 1.5f + 140, 1080 - 100 * 1.5f}), 2);
    EXPECT_EQ(clicks, 2) << "the button grows with a larger screen";
}

TEST_F(Ui_pointer, TapOnAMissingObjectIsReported) {
    Log_capture log;
    run(Input_script().tap(1, "Nowhere"), 2);
    EXPECT_TRUE(log.contains("cannot tap 'Nowhere'"));
}

}  // namespace

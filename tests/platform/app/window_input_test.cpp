/*
 * Feeds mouse, finger and key events to a Window_input and checks what the engine's Input reports
 * after the next frame. Window_input converts positions, numbers the fingers and tracks what is
 * held; Input then offers the result as state, touches and ordered pointer steps. The last test
 * checks the translation of SDL key codes on its own.
 */
#include <gtest/gtest.h>

#include "platform/app/window_input.h"
#include "platform/input/input.h"
#include "support/test_world.h"

using namespace platform;
using test_support::Test_world;

namespace {

class Window_input_test : public ::testing::Test {
  protected:
    Input& input() { return world.engine().subsystem<Input>(); }
    void frame() { world.step_frames(1); }

    Test_world world;
    // Must stay below world: members are initialised in declaration order, and input() reads the
    // engine inside world.
    Window_input window{input()};
};

TEST_F(Window_input_test, PositionsTurnUpsideDownAndIntoDrawablePixels) {
    // The window is 640x360 and its drawable 1280x720, a factor of 2. The mouse at (10, 20)
    // therefore lands at x = 20 and y = 720 - 40 = 680.
    window.set_sizes({640, 360}, {1280, 720});
    window.mouse_moved({10, 20});
    frame();
    EXPECT_EQ(input().mouse_position(), (Vec2{20, 680})) << "y up from the bottom, scaled";
    // Finger positions are fractions of the window, not points: x = 0.25 * 1280 = 320, and y = (1
    // - 0.75) * 720 = 180 after the flip.
    window.finger(7, Window_input::Finger_phase::down, {0.25f, 0.75f});
    frame();
    ASSERT_EQ(input().touch_count(), 1u);
    EXPECT_EQ(input().touches()[0].position, (Vec2{320, 180}));
}

TEST_F(Window_input_test,
       TouchesAndTheMouseReachTheSamePointerStepsAndFingersTakeTheLowestFreeNumber) {
    window.set_sizes({100, 100}, {100, 100});
    using Phase = Window_input::Finger_phase;
    // The system's finger ids can be any numbers. They are mapped to 0, 1 and so on in the order
    // the fingers go down, while the mouse keeps its own id.
    window.finger(1001, Phase::down, {0.1f, 0.1f});
    window.finger(2002, Phase::down, {0.5f, 0.5f});
    window.mouse_button(Pointer_button::left, true, {30, 30});
    frame();
    ASSERT_EQ(input().pointer_steps().size(), 3u);
    EXPECT_EQ(input().pointer_steps()[0].pointer_id, 0);
    EXPECT_EQ(input().pointer_steps()[1].pointer_id, 1);
    EXPECT_EQ(input().pointer_steps()[2].pointer_id, k_mouse_pointer_id);
    EXPECT_TRUE(input().get_mouse_button_down(0));

    // The lift and the new touch fall in the same frame, so number 0 must be free as soon as the
    // up event arrives, not at the frame's end.
    window.finger(1001, Phase::up, {0.1f, 0.1f});
    window.finger(3003, Phase::down, {0.9f, 0.9f});
    window.finger(4004, Phase::move, {0.2f, 0.2f});  // never went down: ignored
    frame();
    ASSERT_EQ(input().pointer_steps().size(), 2u);
    EXPECT_EQ(input().pointer_steps()[0].phase, Pointer_step::Phase::up);
    EXPECT_EQ(input().pointer_steps()[1].pointer_id, 0) << "the number the lifted finger left";
}

TEST_F(Window_input_test, KeyRepeatsAreNoPressesAndLosingFocusReleasesEverythingHeld) {
    window.set_sizes({100, 100}, {100, 100});
    window.key(Key_code::Space, true);
    // A second press without a release between them, as a held key repeats. One release must still
    // be enough to let the key go.
    window.key(Key_code::Space, true);
    window.mouse_button(Pointer_button::left, true, {50, 50});
    window.finger(5, Window_input::Finger_phase::down, {0.5f, 0.5f});
    frame();
    EXPECT_TRUE(input().get_key(Key_code::Space));
    EXPECT_TRUE(input().get_mouse_button(0));

    window.release_all();
    frame();
    EXPECT_FALSE(input().get_key(Key_code::Space));
    EXPECT_TRUE(input().get_key_up(Key_code::Space));
    EXPECT_FALSE(input().get_mouse_button(0));
    // A released finger is still listed for one frame, in the ended phase, so that its end can be
    // seen.
    ASSERT_EQ(input().touch_count(), 1u);
    EXPECT_EQ(input().touches()[0].phase, Touch::Phase::ended);
    window.key(Key_code::Space, false);  // the window's own release, later: nothing more
    frame();
    EXPECT_FALSE(input().get_key_up(Key_code::Space));
}

TEST(Key_code_from_sdl, PrintableKeysKeepTheirValuesAndOthersAreMapped) {
    // Several codes may lead to one key: 27 and scancode 270 both give Escape. A scancode without
    // a counterpart, such as 300, gives None.
    struct Case {
        std::int32_t sdl;
        Key_code key;
    };
    // SDL's values: printable keys are their characters; others carry 1 << 30 and a scancode.
    const Case cases[] = {{'a', Key_code::A},
                          {' ', Key_code::Space},
                          {27, Key_code::Escape},
                          {13, Key_code::Return},
                          {'1', Key_code::Alpha1},
                          {(1 << 30) | 82, Key_code::UpArrow},
                          {(1 << 30) | 58, Key_code::F1},
                          {(1 << 30) | 225, Key_code::LeftShift},
                          {(1 << 30) | 270, Key_code::Escape},  // Android's Back
                          {(1 << 30) | 300, Key_code::None}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sdl);
        EXPECT_EQ(key_code_from_sdl(c.sdl), c.key);
    }
}

}  // namespace

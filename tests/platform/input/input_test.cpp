/*
 * Tests the key name table, the frame-by-frame state that Input derives from scripted or queued
 * events, the text form of input scripts, and the cursor lock mode. The frame tests share a
 * fixture whose world applies events as frames are stepped, so each one sets a script or queues
 * events first, steps, and then asks what that frame shows. The script tests need no engine: they
 * parse text and look at the resulting entries or the error message.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/base/log.h"
#include "platform/input/cursor.h"
#include "platform/input/input.h"
#include "platform/input/key_code.h"
#include "support/test_world.h"

using namespace platform;
using test_support::Test_world;

namespace {

TEST(Key_codes, NamesAreUniqueAndRoundTripInAscendingOrder) {
    std::set<std::string_view> names;
    // Starting below zero lets a first code of 0 pass. As each code must exceed the one before,
    // the loop also proves that no two codes are equal.
    int previous = -1;
    for (const Key_code_name& k : k_key_codes) {
        SCOPED_TRACE(std::string(k.name));
        EXPECT_GT(static_cast<int>(k.code), previous);
        previous = static_cast<int>(k.code);
        // insert reports false in its second member when the name is already in the set.
        EXPECT_TRUE(names.insert(k.name).second);
        EXPECT_EQ(to_string(k.code), k.name);
        EXPECT_EQ(parse_key_code(k.name), k.code);
    }
    EXPECT_EQ(to_string(Key_code::Space), "Space");
    EXPECT_EQ(to_string(Key_code::A), "A");
    EXPECT_EQ(to_string(Key_code::Mouse0), "Mouse0");
    EXPECT_EQ(to_string(Key_code::Escape), "Escape");
    EXPECT_EQ(to_string(Key_code::JoystickButton0), "JoystickButton0");
    EXPECT_EQ(parse_key_code("space"), std::nullopt) << "names are case-sensitive";
    EXPECT_EQ(parse_key_code(""), std::nullopt);
    EXPECT_EQ(to_string(static_cast<Key_code>(1000)), "");
}

// Each test gets a new world, so held keys, touches and frame numbers do not carry over from one
// test to the next.
class Input_frames : public ::testing::Test {
protected:
    Input& input() { return world.engine().subsystem<Input>(); }
    Test_world world;
};

TEST_F(Input_frames, KeysGoDownAreHeldAndGoUpAtTheirFrames) {
    input().set_script(Input_script()
                           .key_down(2, Key_code::Space)
                           .key_up(4, Key_code::Space)
                           .key_press(6, Key_code::W));
    // The rows are frames 1 to 5. The press frame counts as both down and held, while in the
    // release frame, 4, the key is up and no longer held.
    struct Frame {
        bool down, held, up;
    } expected[] = {{false, false, false},
                    {true, true, false},
                    {false, true, false},
                    {false, false, true},
                    {false, false, false}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        world.step_frames(1);
        EXPECT_EQ(input().get_key_down(Key_code::Space), expected[i].down);
        EXPECT_EQ(input().get_key(Key_code::Space), expected[i].held);
        EXPECT_EQ(input().get_key_up(Key_code::Space), expected[i].up);
    }
    // This is frame 6, where the key press puts W down; its release follows by itself in frame 7.
    world.step_frames(1);
    EXPECT_TRUE(input().get_key_down(Key_code::W));
    EXPECT_TRUE(input().any_key_down());
    world.step_frames(1);
    EXPECT_TRUE(input().get_key_up(Key_code::W));
    EXPECT_FALSE(input().any_key());
}

// Both events land in the same frame. The down and up flags are kept apart from the held state, so
// a quick press is still noticed although the key ends the frame released.
TEST_F(Input_frames, DownAndUpInOneFrameAreBothSeen) {
    input().queue(Input_event::of_key(Input_event::Type::key_down, Key_code::Return));
    input().queue(Input_event::of_key(Input_event::Type::key_up, Key_code::Return));
    world.step_frames(1);
    EXPECT_TRUE(input().get_key_down(Key_code::Return));
    EXPECT_TRUE(input().get_key_up(Key_code::Return));
    EXPECT_FALSE(input().get_key(Key_code::Return));
}

// The move in frame 1 gives a starting point. Frame 2 then travels (30, -20), and the axes report
// a tenth of that, 3 and -2.
TEST_F(Input_frames, MouseAxesReportThisFramesMovement) {
    input().set_script(Input_script()
                           .pointer_move(1, {100, 100})
                           .pointer_move(2, {130, 80})
                           .pointer_down(3, {130, 80})
                           .pointer_up(4, {130, 80}));
    world.step_frames(2);
    EXPECT_FLOAT_EQ(input().get_axis("Mouse X"), 3.0f);
    EXPECT_FLOAT_EQ(input().get_axis("Mouse Y"), -2.0f);
    // The press in frame 3 repeats the last position, so the axis must fall back to zero and not
    // keep the value of frame 2.
    world.step_frames(1);
    EXPECT_EQ(input().get_axis("Mouse X"), 0.0f) << "no movement in this frame";
    EXPECT_TRUE(input().get_mouse_button_down(0));
    EXPECT_TRUE(input().get_key(Key_code::Mouse0));
    world.step_frames(1);
    EXPECT_TRUE(input().get_mouse_button_up(0));

    // The axis is asked for twice but the message must appear once, so a game that polls an
    // unknown axis every frame does not flood the log.
    Log_capture log;
    EXPECT_EQ(input().get_axis("Horizontal"), 0.0f);
    input().get_axis("Horizontal");
    EXPECT_EQ(log.count("no axis named 'Horizontal'"), 1u);
}

// The explicit pointer id 0 makes these events a finger; without an id, as in the mouse test, they
// act as the mouse. Frame 3 has no event, which makes the touch stationary. An ended touch is
// still listed in its last frame and is gone in the next.
TEST_F(Input_frames, TouchesPassThroughTheirPhases) {
    input().set_script(Input_script()
                           .pointer_down(1, {10, 10}, 0)
                           .pointer_move(2, {15, 10}, 0)
                           .pointer_up(4, {15, 10}, 0));
    using P = Touch::Phase;
    P expected[] = {P::began, P::moved, P::stationary, P::ended};
    for (P phase : expected) {
        world.step_frames(1);
        ASSERT_EQ(input().touch_count(), 1u);
        EXPECT_EQ(input().touches()[0].phase, phase);
    }
    world.step_frames(1);
    EXPECT_EQ(input().touch_count(), 0u);
}

TEST(Input_script_text, ReadsEveryEventKind) {
    auto parsed = Input_script::parse(
        "# a run\n"
        "10 key_down Space\n12 key_up Space; 20 key A\n"
        "30 pointer_down 640 360 pointer 2 button right\n31 pointer_move 700.5 360 pointer 2\n"
        "40 click 1 2\n50 tap Fire button\n51 tap Menu_button pointer 3\n52 tap pointer\n");
    ASSERT_TRUE(parsed.script) << parsed.error;
    const auto& e = parsed.script->entries();
    // Nine written events become eleven entries: "key" and "click" each expand into a press and a
    // release one frame later (entries 2 and 3, 6 and 7), while a tap stays a single entry. Line
    // breaks and semicolons both separate events, and the comment line adds none.
    ASSERT_EQ(e.size(), 11u);
    EXPECT_EQ(e[0].frame, 10);
    EXPECT_EQ(e[0].event.key, Key_code::Space);
    EXPECT_EQ(e[3].frame, 21) << "a key press releases in the next frame";
    EXPECT_EQ(e[4].event.pointer_id, 2);
    EXPECT_EQ(e[4].event.button, Pointer_button::right);
    EXPECT_FLOAT_EQ(e[5].event.position.x, 700.5f);
    EXPECT_EQ(e[7].frame, 41);
    EXPECT_EQ(e[7].event.type, Input_event::Type::pointer_up);
    EXPECT_EQ(e[8].event.object, "Fire button") << "names may hold spaces";
    EXPECT_EQ(e[8].event.pointer_id, k_mouse_pointer_id);
    EXPECT_EQ(e[9].event.object, "Menu_button");
    EXPECT_EQ(e[9].event.pointer_id, 3) << "a finger's tap";
    EXPECT_EQ(e[10].event.object, "pointer") << "a name alone is a name";
}

// Messages are matched as substrings, so most rows give just the part that matters. The first two
// pin the full form with number and quoted entry. In the second, the empty first line counts,
// which makes the faulty entry number 2. Frame 0 is refused because frames start at 1.
TEST(Input_script_text, ErrorsNameTheEntryAndTheFault) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"1 key_down Spce", "entry 1 (\"1 key_down Spce\"): unknown key 'Spce'"},
        {"\nx key A", "entry 2 (\"x key A\"): bad frame 'x'"},
        {"0 key A", "bad frame '0'"},
        {"3 jump", "unknown event 'jump'"},
        {"3 click 10", "needs a position"},
        {"3 click 10 y", "bad position '10 y'"},
        {"3 pointer_down 1 2 pointer 99", "bad pointer id '99'"},
        {"3 pointer_down 1 2 button thumb", "bad button 'thumb'"},
        {"3 tap", "needs an object name"},
        {"3 tap Fire_button pointer 64", "bad pointer id '64'"},
        {"3 tap Fire_button pointer one", "bad pointer id 'one'"},
        {"3", "needs an event"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto parsed = Input_script::parse(c.text);
        EXPECT_FALSE(parsed.script);
        EXPECT_NE(parsed.error.find(c.message), std::string::npos) << parsed.error;
    }
}

TEST(Cursor, LockModeIsKeptPerThread) {
    set_cursor_lock_mode(Cursor_lock_mode::locked);
    EXPECT_EQ(cursor_lock_mode(), Cursor_lock_mode::locked);
    // Going back to none also keeps the locked mode from reaching later tests on this thread.
    set_cursor_lock_mode(Cursor_lock_mode::none);
    EXPECT_EQ(cursor_lock_mode(), Cursor_lock_mode::none);
}

}  // namespace

/*
 * Checks that a recorded run survives being written as text and read back, that the parser
 * enforces its event limit, and that a recorder notes the input a running engine applies. Two
 * tests fill an Input_recording by hand and pass it through to_text and parse. The last one
 * attaches an Input_recorder to an engine's Input, steps frames and compares what was gathered
 * with a table of frames and event types.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/input/input.h"
#include "platform/input/input_recording.h"
#include "platform/scene/engine.h"
#include "platform/store/settings_store.h"

using namespace platform;

namespace {

// Compares the representation, not the value: it tells 0.0f from -0.0f, which == calls equal, and
// notices a loss in the last digit.
bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(Input_recording, TheFileGivesBackEveryEventAndSettingExactly) {
    Input_recording r;
    r.engine_version = "0.1.0";
    r.scene = "Level_1";
    // This is 2^32 + 5, so a reader that kept 32 bits would give back 5.
    r.seed = 4294967296ull + 5;
    r.autoplay = true;
    r.aim = 0.1f;
    r.frames = 900;
    r.files = {{"scenes/Level_1.json", "0123456789abcdef"}};
    r.output = "{\"a\":1}\n\"quoted\"\n";
    // 0.1f + 1e-7f lies several float steps above 0.1f. Written with six significant digits it
    // would read back as 0.1, and the bit comparison below would fail.
    Input_event touch = Input_event::of_pointer(Input_event::Type::pointer_move,
                                                {0.1f + 1e-7f, 1.0f / 3.0f}, 7,
                                                Pointer_button::middle);
    Input_event motion;
    motion.type = Input_event::Type::mouse_motion;
    motion.position = {-2.5e-5f, 3e8f};
    r.events = {{1, Input_event::of_key(Input_event::Type::key_down, Key_code::Space)},
                {1, Input_event::of_key(Input_event::Type::key_up, Key_code::Mouse1)},
                {2, touch},
                {40, motion}};
    Settings_store store;
    // The lowest int is spelled as a subtraction because 2147483648 does not fit an int literal
    // and the minus sign is applied after the literal.
    store.set_int("Money_value1", -2147483647 - 1);
    store.set_float("Sound_music", 0.7f);
    store.set_float("Odd", std::numeric_limits<float>::quiet_NaN());
    store.set_string("Name", "a \"b\"\n");
    r.settings = snapshot_settings(store);

    Input_recording::Parsed parsed = Input_recording::parse(r.to_text());
    // The check must stop the test on failure, since the next line dereferences the optional.
    ASSERT_TRUE(parsed.recording) << parsed.error << "\n" << r.to_text();
    const Input_recording& back = *parsed.recording;
    EXPECT_EQ(back.seed, r.seed);
    EXPECT_TRUE(back.autoplay);
    EXPECT_TRUE(same_bits(back.aim, r.aim));
    EXPECT_EQ(back.frames, 900);
    EXPECT_EQ(back.files, r.files);
    EXPECT_EQ(back.output, r.output);
    ASSERT_EQ(back.events.size(), r.events.size());
    for (size_t i = 0; i < r.events.size(); ++i) {
        SCOPED_TRACE("event " + std::to_string(i));
        const Input_event &a = r.events[i].event, &b = back.events[i].event;
        EXPECT_EQ(back.events[i].frame, r.events[i].frame);
        EXPECT_EQ(b.type, a.type);
        EXPECT_EQ(b.key, a.key);
        EXPECT_TRUE(same_bits(b.position.x, a.position.x) && same_bits(b.position.y, a.position.y));
        EXPECT_EQ(b.pointer_id, a.pointer_id);
        EXPECT_EQ(b.button, a.button);
    }

    Settings_store restored;
    restore_settings(restored, back.settings);
    // Comparing the whole key lists finds a key that was lost or added, which the single lookups
    // below could miss.
    EXPECT_EQ(restored.keys(), store.keys());
    EXPECT_EQ(restored.get_int("Money_value1"), -2147483647 - 1);
    EXPECT_TRUE(same_bits(restored.get_float("Sound_music"), 0.7f));
    // NaN compares unequal even to itself, hence isnan in place of an equality check.
    EXPECT_TRUE(std::isnan(restored.get_float("Odd", 0)));
    EXPECT_EQ(restored.get_string("Name"), "a \"b\"\n");
}

TEST(Input_recording, ARecordingHoldsAtMostOneHundredThousandEvents) {
    Input_recording r;
    r.engine_version = "0.1.0";
    r.scene = "Level_1";
    const Input_event space = Input_event::of_key(Input_event::Type::key_down, Key_code::Space);
    // The limit is inclusive: 100000 events parse, and one more makes parse refuse the whole
    // recording. The events all share frame 5, so repeated frame numbers must be accepted.
    r.events.assign(100000, {5, space});
    Input_recording::Parsed at = Input_recording::parse(r.to_text());
    ASSERT_TRUE(at.recording) << at.error;
    EXPECT_EQ(at.recording->events.size(), 100000u);
    r.events.push_back({5, space});
    Input_recording::Parsed over = Input_recording::parse(r.to_text());
    EXPECT_FALSE(over.recording);
    EXPECT_EQ(over.error, "'events' holds 100001 events, more than the 100000 a run may have");
}

TEST(Input_recording, TheRecorderHearsAppliedEventsAtTheirFramesTapsIncluded) {
    Engine engine;
    Input& input = engine.subsystem<Input>();
    // Script taps name an object, and this function turns the name into a position. Returning
    // nullopt means there is nothing to tap.
    input.set_object_locator([](std::string_view name) -> std::optional<Vec2> {
        if (name == "Button") return Vec2{10, 20};
        return std::nullopt;
    });
    Input_script script;
    // A tap or key press spans two frames: the tap goes down in frame 2 and up in 3, the key down
    // in 3 and up in 4.
    script.tap(2, "Button").tap(3, "Nothing").key_press(3, Key_code::A);
    input.set_script(script);
    Input_recording recording;
    {
        // The inner scope ends the recorder before the release of B is queued, so the sixth frame
        // must add nothing to the recording.
        Input_recorder recorder(input, recording);
        input.queue(Input_event::of_key(Input_event::Type::key_down, Key_code::B));
        for (int i = 0; i < 5; ++i) engine.step_frame(1.0f / 60.0f);
    }
    input.queue(Input_event::of_key(Input_event::Type::key_up, Key_code::B));
    engine.step_frame(1.0f / 60.0f);

    using Type = Input_event::Type;
    struct Expected {
        long long frame;
        Type type;
    };
    // The tap on a missing object is not applied, and nothing is heard once the recorder is gone.
    const Expected expected[] = {{1, Type::key_down},     {2, Type::pointer_down},
                                 {3, Type::pointer_up},   {3, Type::key_down},
                                 {4, Type::key_up}};
    ASSERT_EQ(recording.events.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE("event " + std::to_string(i));
        EXPECT_EQ(recording.events[i].frame, expected[i].frame);
        EXPECT_EQ(recording.events[i].event.type, expected[i].type);
    }
    // Event 1 is the press of the tap, and it must carry the position the locator gave for
    // "Button".
    EXPECT_EQ(recording.events[1].event.position.x, 10);
    EXPECT_EQ(recording.events[1].event.position.y, 20);
}

}  // namespace

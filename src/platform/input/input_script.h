#pragma once
// Scripted input for headless runs: events at given frames (the engine's frame numbers, the
// first frame being 1). A test builds one in code; the command line reads one from text:
//
//   # frame  event          arguments
//   10       key_down       Space
//   12       key_up         Space
//   20       key            Return            (down at 20, up at 21)
//   30       pointer_down   640 360 [pointer ID] [button left|right|middle]
//   31       pointer_move   700 360 [pointer ID]
//   32       pointer_up     700 360 [pointer ID] [button ...]
//   40       click          100 50             (down at 40, up at 41)
//   50       tap            Fire_button        (down at 50 on the object's centre, up at 51)
//   60       tap            Menu_button pointer 1   (the same, by finger 1)
//
// Lines may also be separated by ';'. '#' starts a comment. Pointer positions are screen pixels
// from the bottom-left corner (y grows upward, as the canvases lay out); a pointer ID of -1 (the
// default) is the mouse, 0 and up are fingers.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input_event.h"

namespace platform {

// The last frame a script's text may name: about 500 years of frames at 60 a second.
inline constexpr long long k_last_script_frame = 1'000'000'000'000;
// The most events a script (or a recorded run) may hold: about half an hour of a finger moving
// every frame, in some 20 MB of memory.
inline constexpr std::size_t k_max_script_events = 100'000;
// The largest input file (--input-file) or recording (--replay) read.
inline constexpr std::size_t k_max_input_file_bytes = std::size_t{16} << 20;

class Input_script {
public:
    struct Entry {
        long long frame = 0;
        Input_event event;
    };

    // Adds an event at a frame; entries of one frame keep the order they were added in.
    Input_script& add(long long frame, Input_event event);
    Input_script& key_down(long long frame, Key_code key);
    Input_script& key_up(long long frame, Key_code key);
    // Down at `frame`, up at `frame` + 1.
    Input_script& key_press(long long frame, Key_code key);
    Input_script& pointer_down(long long frame, Vec2 position, int pointer_id = k_mouse_pointer_id);
    Input_script& pointer_move(long long frame, Vec2 position, int pointer_id = k_mouse_pointer_id);
    Input_script& pointer_up(long long frame, Vec2 position, int pointer_id = k_mouse_pointer_id);
    // Pointer down at `frame`, up at `frame` + 1, both at `position`.
    Input_script& click(long long frame, Vec2 position, int pointer_id = k_mouse_pointer_id);
    // With a finger's pointer id the tap is that finger's, as in "tap Fire_button pointer 1".
    Input_script& tap(long long frame, std::string object_name,
                      int pointer_id = k_mouse_pointer_id);

    // Entries in frame order.
    const std::vector<Entry>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }

    struct Parsed;
    // Reads the text form above. On an error the message names the line and what is wrong.
    static Parsed parse(std::string_view text);

private:
    std::vector<Entry> entries_;
    // While parsing: entries are appended and sorted once at the end, so that a text in any
    // order reads in n log n.
    bool sort_later_ = false;
};

struct Input_script::Parsed {
    std::optional<Input_script> script;
    std::string error;
};

}  // namespace platform

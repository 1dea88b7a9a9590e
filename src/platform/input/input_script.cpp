/*
 * Builds a list of input events ordered by frame, either through chained calls or from a short
 * text. The builders all end in add, which keeps entries_ sorted and leaves events of one frame in
 * the order they were added. parse suspends that through sort_later_, appends everything and sorts
 * once before it returns the script. A key press or a click is stored as two events one frame
 * apart, while a tap stays a single event that names its object.
 */
#include "platform/input/input_script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

namespace platform {

// Appends when the new frame is not below the last one, the usual case for a script built in
// order. While sort_later_ is set it appends regardless, and entries_ may be out of order until
// parse sorts it.
Input_script& Input_script::add(long long frame, Input_event event) {
    if (sort_later_ || entries_.empty() || entries_.back().frame <= frame) {
        entries_.push_back(Entry{frame, std::move(event)});
        return *this;
    }
    // upper_bound finds the first entry with a later frame, so the new event goes behind those of
    // its own frame: adding frame 5 to 1, 5, 5, 9 puts it just before the 9.
    auto at = std::upper_bound(entries_.begin(), entries_.end(), frame,
                               [](long long f, const Entry& e) { return f < e.frame; });
    entries_.insert(at, Entry{frame, std::move(event)});
    return *this;
}

Input_script& Input_script::key_down(long long frame, Key_code key) {
    return add(frame, Input_event::of_key(Input_event::Type::key_down, key));
}

Input_script& Input_script::key_up(long long frame, Key_code key) {
    return add(frame, Input_event::of_key(Input_event::Type::key_up, key));
}

// key_press(10, k) adds a key_down at 10 and a key_up at 11. The frame is not checked here; parse
// limits it before it calls.
Input_script& Input_script::key_press(long long frame, Key_code key) {
    key_down(frame, key);
    return key_up(frame + 1, key);
}

// The pointer builders leave the button at of_pointer's default, left. Another button needs an
// event passed to add directly, as parse does.
Input_script& Input_script::pointer_down(long long frame, Vec2 position, int pointer_id) {
    return add(frame,
               Input_event::of_pointer(Input_event::Type::pointer_down, position, pointer_id));
}

Input_script& Input_script::pointer_move(long long frame, Vec2 position, int pointer_id) {
    return add(frame,
               Input_event::of_pointer(Input_event::Type::pointer_move, position, pointer_id));
}

Input_script& Input_script::pointer_up(long long frame, Vec2 position, int pointer_id) {
    return add(frame, Input_event::of_pointer(Input_event::Type::pointer_up, position, pointer_id));
}

Input_script& Input_script::click(long long frame, Vec2 position, int pointer_id) {
    pointer_down(frame, position, pointer_id);
    return pointer_up(frame + 1, position, pointer_id);
}

// The object is not looked up here, so an unknown name goes unnoticed and the position stays at
// its default. A tap counts as one entry towards the limit in parse, a click as two.
Input_script& Input_script::tap(long long frame, std::string object_name, int pointer_id) {
    Input_event e;
    e.type = Input_event::Type::tap_object;
    e.object = std::move(object_name);
    e.pointer_id = pointer_id;
    return add(frame, std::move(e));
}

namespace {

// The result is a view into the same characters, which parse needs when it computes offsets from
// data pointers. The casts matter for bytes above 127, since isspace is undefined for negative
// values.
std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// The words are views into `s`, not copies, so they are valid only as long as its text. A blank
// text gives an empty list.
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        size_t start = i;
        while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        // After trailing blanks there is no word left and i equals start; the test keeps an empty
        // view out of the list.
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

// The whole text has to be a number: from_chars stops at the x of "12x", and `end` then falls
// short. It takes no leading plus sign, and a value too large for long long is reported in ec.
bool parse_int(std::string_view s, long long& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

bool parse_float(std::string_view s, float& out) {
    if (s.empty() || s.size() > 32) return false;
    std::istringstream in{std::string(s)};
    // Fixes the dot as the decimal point, so a global locale that uses a comma cannot change how a
    // script is read.
    in.imbue(std::locale::classic());
    in >> out;
    // Reaching the end of the text sets eof without a failure, so both tests together mean that
    // nothing was left over: "12,5" stops at the comma and is refused.
    return in && in.eof() && std::isfinite(out);
}

// Reads "X Y [pointer ID] [button NAME]" into the event; returns an error message or "".
std::string parse_pointer(const std::vector<std::string_view>& w, Input_event& e) {
    // `w` holds the whole entry: the frame, the event kind, X, Y, and from index 4 the options.
    if (w.size() < 4) return "needs a position: X Y in pixels";
    if (!parse_float(w[2], e.position.x) || !parse_float(w[3], e.position.y))
        return "bad position '" + std::string(w[2]) + " " + std::string(w[3]) + "'";
    // Options are pairs of a name and a value in any order, and a repeated one replaces the
    // earlier. In "5 click 10 20 button" the last word has no partner and is refused.
    for (size_t i = 4; i < w.size(); i += 2) {
        if (i + 1 >= w.size()) return "'" + std::string(w[i]) + "' needs a value";
        if (w[i] == "pointer") {
            long long id = 0;
            if (!parse_int(w[i + 1], id) || id < -1 || id > 63)
                return "bad pointer id '" + std::string(w[i + 1]) +
                       "' (-1 for the mouse, 0..63 for touches)";
            e.pointer_id = static_cast<int>(id);
        } else if (w[i] == "button") {
            if (w[i + 1] == "left")
                e.button = Pointer_button::left;
            else if (w[i + 1] == "right")
                e.button = Pointer_button::right;
            else if (w[i + 1] == "middle")
                e.button = Pointer_button::middle;
            else
                return "bad button '" + std::string(w[i + 1]) + "' (left, right or middle)";
        } else {
            return "unknown option '" + std::string(w[i]) + "' (pointer or button)";
        }
    }
    return "";
}

}  // namespace

// The first bad entry ends the parse with a message and no script, so a caller does not get half
// of one.
Input_script::Parsed Input_script::parse(std::string_view text) {
    Input_script script;
    // Entries may name their frames in any order. Inserting each in its place would shift the
    // later ones again and again, so add just appends until the sort at the end.
    script.sort_later_ = true;
    int number = 0;
    size_t pos = 0;
    // With <= an empty text, or the rest after a final line break, still makes one blank entry,
    // which is skipped. `pos` then lies past the size and the loop ends.
    while (pos <= text.size()) {
        size_t end = text.find_first_of("\n;", pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        // Counts entries, blank ones and comments included. As a semicolon ends an entry too, this
        // is not always the line number.
        ++number;
        std::string_view line = raw;
        // The text is split before this, so a comment ends at a semicolon as well as at a line
        // break, and an object name can hold neither '#' nor ';'.
        if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        line = trim(line);
        if (line.empty()) continue;
        auto fail = [&](const std::string& why) {
            const std::string shown =
                line.size() > 80 ? std::string(line.substr(0, 80)) + "..." : std::string(line);
            return Parsed{std::nullopt, "input script entry " + std::to_string(number) + " (\"" +
                                            shown + "\"): " + why};
        };
        auto w = words(line);
        long long frame = 0;
        // Bounded so that the release a frame after a press stays a number.
        if (!parse_int(w[0], frame) || frame < 1 || frame > k_last_script_frame)
            return fail("bad frame '" + std::string(w[0]) + "' (a whole number from 1 to " +
                        std::to_string(k_last_script_frame) + ")");
        if (w.size() < 2) return fail("needs an event after the frame");
        std::string_view kind = w[1];
        using Type = Input_event::Type;
        if (kind == "key_down" || kind == "key_up" || kind == "key") {
            if (w.size() != 3) return fail("needs one key name, as in 'Space' or 'A'");
            auto key = parse_key_code(w[2]);
            if (!key) return fail("unknown key '" + std::string(w[2]) + "'");
            if (kind == "key_down")
                script.key_down(frame, *key);
            else if (kind == "key_up")
                script.key_up(frame, *key);
            else
                script.key_press(frame, *key);
        } else if (kind == "pointer_down" || kind == "pointer_move" || kind == "pointer_up" ||
                   kind == "click") {
            // A click starts as a pointer_down. The same event is added again below as a
            // pointer_up, so press and release share position, pointer and button.
            Type type = kind == "pointer_move" ? Type::pointer_move
                        : kind == "pointer_up" ? Type::pointer_up
                                               : Type::pointer_down;
            Input_event e = Input_event::of_pointer(type, {});
            if (std::string why = parse_pointer(w, e); !why.empty()) return fail(why);
            script.add(frame, e);
            if (kind == "click") {
                e.type = Type::pointer_up;
                script.add(frame + 1, e);
            }
        } else if (kind == "tap") {
            // The rest of the line is the name, spaces included.
            size_t at = static_cast<size_t>(kind.data() - line.data()) + kind.size();
            // `kind` is a view into `line`, so the difference of their pointers is its offset. In
            // "12 tap Big Box" it starts at 3 and the name is what follows offset 6.
            std::string_view name = trim(line.substr(at));
            // A trailing "pointer N" names the finger that taps.
            int pointer_id = k_mouse_pointer_id;
            // Three words are needed so that a name is left over: "tap Play pointer 2" taps Play
            // with finger 2, while "tap pointer 2" taps an object called "pointer 2".
            if (auto rest = words(name); rest.size() >= 3 && rest[rest.size() - 2] == "pointer") {
                long long id = 0;
                if (!parse_int(rest.back(), id) || id < -1 || id > 63)
                    return fail("bad pointer id '" + std::string(rest.back()) +
                                "' (-1 for the mouse, 0..63 for touches)");
                pointer_id = static_cast<int>(id);
                // Cuts the original text where "pointer" begins instead of joining words again, so
                // spaces inside the name stay as written.
                name = trim(name.substr(
                    0, static_cast<size_t>(rest[rest.size() - 2].data() - name.data())));
            }
            if (name.empty()) return fail("needs an object name");
            script.tap(frame, std::string(name), pointer_id);
        } else {
            return fail(
                "unknown event '" + std::string(kind) +
                "' (key_down, key_up, key, pointer_down, pointer_move, pointer_up, click, tap)");
        }
        // Tested after each entry that adds events, so the list passes the limit by two at most
        // before parse gives up.
        if (script.entries_.size() > k_max_script_events)
            return fail("the script has more than " + std::to_string(k_max_script_events) +
                        " events, the most it may hold (a key press or a click is two)");
    }
    // The sort has to be stable so that events of one frame keep the order of the text: after "5
    // key A", a later "6 key_down A" still follows the release at frame 6.
    std::stable_sort(script.entries_.begin(), script.entries_.end(),
                     [](const Entry& a, const Entry& b) { return a.frame < b.frame; });
    // From here on add inserts by frame again, so the returned script can be extended and stays
    // sorted.
    script.sort_later_ = false;
    return Parsed{std::move(script), ""};
}

}  // namespace platform

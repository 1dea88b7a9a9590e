/*
 * Turns queued, deferred and scripted events into per-frame key, mouse and touch state.
 * begin_frame first clears what lasts a single frame, then passes events to apply in a fixed
 * order: the queue, tap releases left from earlier frames, then script entries that are due. apply
 * tells the recorder and updates the key bits directly or through pointer, which also lists the
 * steps for the UI. Held keys, the mouse position and unfinished touches carry over between
 * frames.
 */
#include "platform/input/input.h"

#include <algorithm>

#include "platform/base/log.h"

namespace platform {

void Input::set_script(Input_script script) {
    script_ = std::move(script);
    script_next_ = 0;
}

void Input::begin_frame() {
    down_.reset();
    up_.reset();
    steps_.clear();
    mouse_delta_ = {};
    // A lifted finger stays readable as ended for the frame it was lifted in, and goes at the
    // start of the next.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == Touch::Phase::ended; });
    for (Touch& t : touches_) {
        t.phase = Touch::Phase::stationary;
        t.delta = {};
    }

    const long long frame = engine().time().frame;
    std::vector<Input_event> events;
    // Emptied before applying, so an event queued by the recorder during this loop waits for the
    // next frame.
    events.swap(queued_);
    for (auto& e : events) apply(e);

    std::vector<Input_script::Entry> due;
    std::erase_if(deferred_, [&](Input_script::Entry& d) {
        if (d.frame > frame) return false;
        due.push_back(std::move(d));
        return true;
    });
    for (auto& d : due) apply(d.event);

    const auto& entries = script_.entries();
    // Stops at the first entry still in the future, so entries are expected in frame order; late
    // ones are caught up here.
    while (script_next_ < entries.size() && entries[script_next_].frame <= frame) {
        const Input_script::Entry& entry = entries[script_next_++];
        if (entry.event.type != Input_event::Type::tap_object) {
            apply(entry.event);
            continue;
        }
        // The name is looked up when the tap is due, so it hits the object where it is now. Having
        // no locator counts as not found.
        std::optional<Vec2> at = locator_ ? locator_(entry.event.object) : std::nullopt;
        if (!at) {
            log_error("input script, frame " + std::to_string(entry.frame) + ": cannot tap '" +
                      entry.event.object +
                      "': no active object of that name with a rectangle on a canvas");
            continue;
        }
        Input_event press = Input_event::of_pointer(Input_event::Type::pointer_down, *at,
                                                    entry.event.pointer_id, entry.event.button);
        apply(press);
        press.type = Input_event::Type::pointer_up;
        // Press and release fall in different frames, so the button reads as held in between: a
        // tap applied in frame 10 is released in frame 11. The release reuses the press position
        // even if the object moves.
        deferred_.push_back({frame + 1, press});
    }
}

void Input::apply(const Input_event& e) {
    using Type = Input_event::Type;
    // Taps are left out because their press and release come through here themselves; recording
    // both would double the tap on replay.
    if (recorder_ && e.type != Type::tap_object) recorder_(engine().time().frame, e);
    switch (e.type) {
        case Type::key_down:
            press_key(e.key);
            break;
        case Type::key_up:
            release_key(e.key);
            break;
        case Type::pointer_down:
        case Type::pointer_move:
        case Type::pointer_up:
            pointer(e);
            break;
        case Type::mouse_motion:
            // For this event the position holds a relative movement, so neither the stored mouse
            // position nor the pointer steps change.
            mouse_delta_ += e.position;
            break;
        case Type::tap_object:
            log_error("input: a tap on '" + e.object + "' can only come from a script");
            break;
    }
}

void Input::press_key(Key_code key) {
    size_t i = index(key);
    // index maps codes outside the table to 0, so slot 0 is never set and unknown keys read as not
    // pressed.
    if (i == 0) return;
    // A repeated press of a key already held does not count as going down again.
    if (!held_.test(i)) down_.set(i);
    held_.set(i);
}

void Input::release_key(Key_code key) {
    size_t i = index(key);
    // A release without a press is ignored, so get_key_up implies the key was held before.
    if (i == 0 || !held_.test(i)) return;
    held_.reset(i);
    up_.set(i);
}

void Input::pointer(const Input_event& e) {
    using Type = Input_event::Type;
    Pointer_step step;
    step.phase = e.type == Type::pointer_down ? Pointer_step::Phase::down
                 : e.type == Type::pointer_up ? Pointer_step::Phase::up
                                              : Pointer_step::Phase::move;
    step.pointer_id = e.pointer_id;
    step.button = e.button;
    step.position = e.position;

    if (e.pointer_id == k_mouse_pointer_id) {
        step.delta = e.position - mouse_position_;
        mouse_delta_ += step.delta;
        mouse_position_ = e.position;
        int button = static_cast<int>(e.button);
        if (step.phase == Pointer_step::Phase::down) press_key(*mouse_button_key(button));
        if (step.phase == Pointer_step::Phase::up) release_key(*mouse_button_key(button));
    } else {
        auto it = std::find_if(touches_.begin(), touches_.end(),
                               [&](const Touch& t) { return t.id == e.pointer_id; });
        if (step.phase == Pointer_step::Phase::down) {
            if (it == touches_.end()) {
                touches_.push_back({e.pointer_id, e.position, {}, Touch::Phase::began});
            } else {
                // A second press of a finger still listed restarts its touch in place, keeping one
                // entry per id.
                step.delta = e.position - it->position;
                *it = {e.pointer_id, e.position, {}, Touch::Phase::began};
            }
        } else {
            // Returning here also keeps the stray event out of the pointer steps.
            if (it == touches_.end()) return;  // a finger that never went down
            step.delta = e.position - it->position;
            // The touch sums its movement over the frame while the step keeps its own share: moves
            // of 3 and 4 pixels give steps of 3 and 4 but a touch delta of 7.
            it->delta += step.delta;
            it->position = e.position;
            // A touch that began in this frame stays began through later moves, but a lift
            // overrides it, so a finger down and up within one frame reads as ended.
            if (step.phase == Pointer_step::Phase::up) {
                it->phase = Touch::Phase::ended;
            } else if (it->phase != Touch::Phase::began) {
                it->phase = Touch::Phase::moved;
            }
        }
    }
    steps_.push_back(step);
}

bool Input::get_mouse_button(int button) const {
    auto key = mouse_button_key(button);
    // A button number without a key gives an empty result, which reads as not pressed.
    return key && get_key(*key);
}

bool Input::get_mouse_button_down(int button) const {
    auto key = mouse_button_key(button);
    return key && get_key_down(*key);
}

bool Input::get_mouse_button_up(int button) const {
    auto key = mouse_button_key(button);
    return key && get_key_up(*key);
}

float Input::get_axis(std::string_view name) const {
    if (name == "Mouse X") return mouse_delta_.x * k_mouse_axis_per_pixel;
    if (name == "Mouse Y") return mouse_delta_.y * k_mouse_axis_per_pixel;
    // insert reports true just the first time a name is added, which limits the warning to once
    // per name.
    if (unknown_axes_.insert(std::string(name)).second)
        log_warning("input: no axis named '" + std::string(name) +
                    "' (known: \"Mouse X\", \"Mouse Y\"); it reads 0");
    return 0;
}

}  // namespace platform

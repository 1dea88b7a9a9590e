/*
 * Filters and converts raw window input before it reaches Input. The lists of held keys, buttons
 * and fingers decide whether a press or release is a real change; one that changes nothing is
 * dropped. Positions are scaled with the sizes from set_sizes, which must therefore be current
 * before they arrive. After release_all the lists are empty, so a late release from the system is
 * ignored.
 */
#include "platform/app/window_input.h"

#include <algorithm>

#include "platform/input/input.h"

namespace platform {

void Window_input::set_sizes(Vec2 window, Vec2 drawable) {
    // The lower bound of one keeps the divisions by the window's size finite when a size of zero
    // is reported.
    window_ = {std::max(window.x, 1.0f), std::max(window.y, 1.0f)};
    drawable_ = {std::max(drawable.x, 1.0f), std::max(drawable.y, 1.0f)};
}

// With a 1280x720 window and a 2560x1440 drawable, (100, 20) becomes (200, (720 - 20) * 2) = (200,
// 1400).
Vec2 Window_input::to_screen(Vec2 p) const {
    const float sx = drawable_.x / window_.x;
    const float sy = drawable_.y / window_.y;
    return {p.x * sx, (window_.y - p.y) * sy};
}

void Window_input::mouse_button(Pointer_button button, bool down, Vec2 window_position) {
    mouse_ = to_screen(window_position);
    auto held = std::find(held_buttons_.begin(), held_buttons_.end(), button);
    if (down == (held != held_buttons_.end())) return;  // no change
    if (down)
        held_buttons_.push_back(button);
    else
        held_buttons_.erase(held);
    input_->queue(Input_event::of_pointer(
        down ? Input_event::Type::pointer_down : Input_event::Type::pointer_up, mouse_,
        k_mouse_pointer_id, button));
}

void Window_input::extra_mouse_button(int button, bool down) {
    // Going through key() gives these buttons the same repeat filter and release on lost focus as
    // keys.
    if (auto k = mouse_button_key(button)) key(*k, down);
}

void Window_input::mouse_moved(Vec2 window_position) {
    mouse_ = to_screen(window_position);
    input_->queue(Input_event::of_pointer(Input_event::Type::pointer_move, mouse_));
}

void Window_input::mouse_relative(Vec2 d) {
    Input_event e;
    e.type = Input_event::Type::mouse_motion;
    // A movement has no origin to shift, so y just changes sign: at double density (3, 4) becomes
    // (6, -8).
    e.position = {d.x * drawable_.x / window_.x, -d.y * drawable_.y / window_.y};
    input_->queue(e);
}

void Window_input::finger(std::int64_t finger_id, Finger_phase phase, Vec2 normalized) {
    const Vec2 at{normalized.x * drawable_.x, (1 - normalized.y) * drawable_.y};
    auto it = std::find_if(fingers_.begin(), fingers_.end(),
                           [&](const Finger& f) { return f.id == finger_id; });
    using Type = Input_event::Type;
    if (phase == Finger_phase::down) {
        if (it != fingers_.end()) return;  // already down
        // If pointers 0 and 2 are down, the search stops at 1.
        int pointer = 0;
        while (std::any_of(fingers_.begin(), fingers_.end(),
                           [&](const Finger& f) { return f.pointer == pointer; }))
            ++pointer;
        fingers_.push_back({finger_id, pointer, at});
        input_->queue(Input_event::of_pointer(Type::pointer_down, at, pointer));
        return;
    }
    if (it == fingers_.end()) return;  // a finger that went down before the window saw it
    it->position = at;
    // Copied out first, because the erase below invalidates `it`.
    const int pointer = it->pointer;
    if (phase == Finger_phase::up) fingers_.erase(it);
    input_->queue(Input_event::of_pointer(
        phase == Finger_phase::up ? Type::pointer_up : Type::pointer_move, at, pointer));
}

void Window_input::key(Key_code k, bool down) {
    if (k == Key_code::None) return;
    auto held = std::find(held_keys_.begin(), held_keys_.end(), k);
    if (down == (held != held_keys_.end())) return;
    if (down)
        held_keys_.push_back(k);
    else
        held_keys_.erase(held);
    input_->queue(
        Input_event::of_key(down ? Input_event::Type::key_down : Input_event::Type::key_up, k));
}

void Window_input::release_all() {
    // Loops over a copy, since key() erases from held_keys_.
    for (Key_code k : std::vector<Key_code>(held_keys_)) key(k, false);
    // mouse_ is already in screen pixels, so mouse_button(), which would convert it again, is
    // bypassed.
    for (Pointer_button b : std::vector<Pointer_button>(held_buttons_))
        input_->queue(
            Input_event::of_pointer(Input_event::Type::pointer_up, mouse_, k_mouse_pointer_id, b));
    held_buttons_.clear();
    for (const Finger& f : fingers_)
        input_->queue(
            Input_event::of_pointer(Input_event::Type::pointer_up, f.position, f.pointer));
    fingers_.clear();
}

}  // namespace platform

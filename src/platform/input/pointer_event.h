#pragma once
// What a pointer hook receives: the pointer (the mouse or one touch), its button and where it is.
// Positions are screen pixels, origin at the bottom-left, y up.

#include "platform/math/vec.h"

namespace platform {

enum class Pointer_button { left, right, middle };

// The mouse is pointer -1; touches are 0, 1, ... in the order the platform numbers them.
inline constexpr int k_mouse_pointer_id = -1;

struct Pointer_event {
    Vec2 position;
    // Movement since this pointer's previous event, in pixels.
    Vec2 delta;
    int pointer_id = k_mouse_pointer_id;
    Pointer_button button = Pointer_button::left;
    // Where the press that is under way began (the position itself for enter and exit).
    Vec2 press_position;
};

}  // namespace platform

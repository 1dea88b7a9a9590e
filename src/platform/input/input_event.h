#pragma once
// One raw input event as the window (or a script) delivers it to the engine.

#include <string>

#include "platform/input/key_code.h"
#include "platform/math/vec.h"
#include "platform/input/pointer_event.h"

namespace platform {

struct Input_event {
    enum class Type {
        key_down,
        key_up,
        pointer_down,
        pointer_move,
        pointer_up,
        // Relative mouse movement without a new position (a locked cursor).
        mouse_motion,
        // A press and, one frame later, a release at the centre of the named object's rectangle.
        tap_object,
    };

    Type type = Type::key_down;
    Key_code key = Key_code::None;
    // Screen pixels, origin bottom-left (pointer events); the movement for mouse_motion.
    Vec2 position;
    int pointer_id = k_mouse_pointer_id;
    Pointer_button button = Pointer_button::left;
    // The object's name for tap_object.
    std::string object;

    static Input_event of_key(Type type, Key_code k) {
        Input_event e;
        e.type = type;
        e.key = k;
        return e;
    }
    static Input_event of_pointer(Type type, Vec2 position, int pointer_id = k_mouse_pointer_id,
                                  Pointer_button button = Pointer_button::left) {
        Input_event e;
        e.type = type;
        e.position = position;
        e.pointer_id = pointer_id;
        e.button = button;
        return e;
    }
};

}  // namespace platform

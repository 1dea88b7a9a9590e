#pragma once
// Turns a window's raw input into the engine's input events (Input::queue): window positions
// (origin top-left, y down, in window units) become screen pixels (origin bottom-left, y up, in
// the drawable's pixels); touches become pointers 0, 1, ... (the lowest number free when the
// finger goes down); the mouse is pointer -1. Everything held is released when the window loses
// focus, so that no key or finger stays down while the player is elsewhere.

#include <cstdint>
#include <vector>

#include "platform/input/key_code.h"
#include "platform/math/vec.h"
#include "platform/input/pointer_event.h"

namespace platform {

class Input;

class Window_input {
  public:
    explicit Window_input(Input& input) : input_(&input) {}

    // The window's size in its own units and its drawable's size in pixels (they differ on
    // high-density screens). Both at least one.
    void set_sizes(Vec2 window, Vec2 drawable);

    void mouse_button(Pointer_button button, bool down, Vec2 window_position);
    // Buttons past the middle one (Mouse3 and up) are keys only.
    void extra_mouse_button(int button, bool down);
    void mouse_moved(Vec2 window_position);
    // Movement of a locked cursor, in window units (y down).
    void mouse_relative(Vec2 window_delta);

    enum class Finger_phase { down, move, up };
    // `normalized` is 0..1 across the window, y down, as touch screens report it.
    void finger(std::int64_t finger_id, Finger_phase phase, Vec2 normalized);

    // Key repeats are not presses: the window passes first presses and releases only.
    void key(Key_code key, bool down);

    // Releases every key, button and finger held.
    void release_all();

    // Window units to screen pixels (bottom-left origin).
    Vec2 to_screen(Vec2 window_position) const;

  private:
    Input* input_;
    Vec2 window_{1, 1};
    Vec2 drawable_{1, 1};
    Vec2 mouse_{};
    std::vector<Key_code> held_keys_;
    std::vector<Pointer_button> held_buttons_;
    struct Finger {
        std::int64_t id;
        int pointer;
        Vec2 position;
    };
    std::vector<Finger> fingers_;
};

// The key of an SDL key code (SDL_Keycode); None for keys the game has no name for.
Key_code key_code_from_sdl(std::int32_t sdl_keycode);

}  // namespace platform

#pragma once
// Keyboard-and-mouse input for desktop play: every frame it reads its keys and the mouse axes
// and hands them to the subscribers of its four callback lists. Attack and jump take the keys
// the settings panel's rows bound (when the scene names their settings keys); moving takes
// W/A/S/D and the arrow keys. Desktop_controls feeds the cannon and the flight from here.

#include <string>

#include "core/singleton.h"
#include "platform/input/key_code.h"
#include "platform/scene/callback_list.h"

using Rotation_camera_delegate = void(float _vertical, float _horizontal);
using Move_delegate = void(int _vertical, int _horizontal);
using Jump_delegate = void();
using Attack_delegate = void();

class Controller_player : public Singleton<Controller_player> {
  public:
    // This frame's "Mouse Y" and "Mouse X" axes, every frame.
    platform::Callback_list<Rotation_camera_delegate> Rotation_camera_d;
    // W/S and D/A (or the up/down and right/left arrows) as +1, -1 or 0 each (up over down,
    // right over left), every frame, zeros included.
    platform::Callback_list<Move_delegate> Move_d;
    // The jump key went down this frame.
    platform::Callback_list<Jump_delegate> Jump_d;
    // The attack key went down this frame; a mouse button pressed over the interface (a button,
    // a panel) is the interface's and no attack.
    platform::Callback_list<Attack_delegate> Attack_d;
    // Settings keys of the key rows whose bindings replace the fixed keys (the primary mouse
    // button, Space); empty, or nothing valid stored, keeps the fixed key.
    std::string Attack_key_name;
    std::string Jump_key_name;

    // The key that attacks (jumps) now.
    platform::Key_code Find_out_attack_key() const;
    platform::Key_code Find_out_jump_key() const;

    void update() override;
};

#pragma once
// Keyboard-and-mouse input for desktop play: every frame it reads fixed keys and the mouse axes
// and hands them to the subscribers of its four callback lists. The cannon game steers with
// the on-screen joystick; characters that want desktop input subscribe here.

#include "core/singleton.h"
#include "platform/scene/callback_list.h"

using Rotation_camera_delegate = void(float _vertical, float _horizontal);
using Move_delegate = void(int _vertical, int _horizontal);
using Jump_delegate = void();
using Attack_delegate = void();

class Controller_player : public Singleton<Controller_player> {
  public:
    // This frame's "Mouse Y" and "Mouse X" axes, every frame.
    platform::Callback_list<Rotation_camera_delegate> Rotation_camera_d;
    // W/S and D/A as +1, -1 or 0 each (W over S, D over A), every frame, zeros included.
    platform::Callback_list<Move_delegate> Move_d;
    // Space went down this frame.
    platform::Callback_list<Jump_delegate> Jump_d;
    // The primary mouse button went down this frame.
    platform::Callback_list<Attack_delegate> Attack_d;

    void update() override;
};

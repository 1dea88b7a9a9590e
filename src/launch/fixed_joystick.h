#pragma once
// The joystick placed in the level scenes: its base stays where the scene puts it.

#include "launch/joystick.h"

class FixedJoystick : public Joystick {};

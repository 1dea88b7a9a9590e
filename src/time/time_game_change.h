#pragma once
// Buttons' and events' access to the global time scale.

#include "platform/scene/behaviour.h"

class Time_game_change : public platform::Behaviour {
public:
    // Time scale 0: scaled time, physics and scaled waits stand still.
    void Time_stop() { engine().time().time_scale = 0; }
    // Time scale = value (1 is normal time).
    void Time_slowdown(float value) { engine().time().time_scale = value; }
    // Back to normal time (time scale 1).
    void Time_play() { engine().time().time_scale = 1; }
};

#pragma once
// A trigger volume where the run is decided (the finish line, for a photo finish): the first
// time the figure's main body (the one with the flight control) enters it, the game state's time
// dilation goes on, and Duration seconds later off again, so that every slow-motion listener
// slows its body for that moment.

#include "platform/scene/behaviour.h"

class Slow_motion_zone : public platform::Behaviour {
  public:
    // Seconds of scaled game time that the slow-down lasts.
    float Duration = 0.6f;
    // Latch: cleared by the first entry of the figure.
    bool Active = true;

    void on_trigger_enter(platform::Collider& other) override;

  private:
    // Reached by name from the delayed call.
    void Slow_motion_end();
};

#pragma once
// Removes its own scene object on cue (scene bindings call it).

#include "platform/scene/behaviour.h"

class Destroy_object : public platform::Behaviour {
  public:
    // Removes the object, with its children, at the end of this frame.
    void Destroy_obj();
    // The same; `time` does not delay the removal.
    void Destroy_timer_obj(float time);
};

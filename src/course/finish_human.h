#pragma once
// The animation of a figure standing at the finish; scene bindings call End().

#include "platform/animation/animator.h"
#include "platform/scene/behaviour.h"

class Finish_human : public platform::Behaviour {
  public:
    platform::Ref<platform::Animator> Anim;

    // Sets the controller's bool parameter "End" (nothing without a controller).
    void End();
};

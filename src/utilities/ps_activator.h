#pragma once
// Plays a particle effect on cue (scene bindings call it).

#include "platform/particles/particle_effect.h"
#include "platform/scene/behaviour.h"

class PS_activator : public platform::Behaviour {
  public:
    // The effect to play; may be absent.
    platform::Ref<platform::Particle_effect> PS;

    // Plays PS (an effect already playing goes on as it is); nothing without one.
    void Play_PS();
};

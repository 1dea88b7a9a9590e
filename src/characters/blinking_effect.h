#pragma once
// Flashes the listed body parts in the damage colour and back, a set number of times per hit,
// in small timed steps; a new hit restarts the flash.

#include <vector>

#include "platform/render/renderer.h"
#include "platform/scene/behaviour.h"

class Blinking_effect : public platform::Behaviour {
  public:
    // The body parts whose colour flashes; absent entries are skipped.
    std::vector<platform::Ref<platform::Renderer>> Material_body_array;
    // The colour at the peak of a flash.
    platform::Color Color_damage{1, 0, 0, 1};
    // Flashes per hit.
    int Number_repetitions = 2;
    // Seconds of scaled game time between two colour steps (each wait lasts at least a frame).
    float Speed_effect_damage = 0.01f;
    // Blend increment per step, 0 to 1.
    float Smoothness = 0.25f;
    // Each renderer's own colour, recorded when the behaviour starts, index for index.
    std::vector<platform::Color> Default_color_body_array;
    // The flash routine last started.
    platform::Routine_handle Damage_effect_coroutine;

    // Starts the flash from the beginning, stopping one under way where it stands.
    void Activation();

    void on_start() override;

  private:
    platform::Routine Damage_effect();
    // Writes each body part's own colour blended toward Color_damage by `blend` (limited to 0..1).
    void Color_step(float blend);
};

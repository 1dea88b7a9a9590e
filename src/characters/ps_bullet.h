#pragma once
// Makes the particle effect on its object a weapon: every particle that strikes a collider hurts
// the struck object's Health and leaves a hit mark where it struck.

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/particles/particle_effect.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/callback_list.h"
#include "platform/scene/template_ref.h"

class PS_bullet : public platform::Behaviour {
  public:
    // The hit mark left at each impact; optional.
    platform::Template_ref Shot_mark;
    // Damage of one particle impact.
    std::int32_t Damage = 1;
    // The impacts of the latest report, refilled at each one.
    std::vector<platform::Particle_collision> Collider_event_list;
    // The particle effect on the same object, found when the behaviour starts.
    platform::Ref<platform::Particle_effect> PS;
    // Raised by an impact report, at most once per k_impact_gap seconds: a stream of particles
    // strikes many times a second.
    platform::Event Impact_event;
    static constexpr double k_impact_gap = 0.25;

    void on_start() override;
    // Particles of the effect struck `struck` in this physics step.
    void on_particle_collision(platform::Scene_object& struck) override;

  private:
    double last_impact_ = -std::numeric_limits<double>::infinity();
};

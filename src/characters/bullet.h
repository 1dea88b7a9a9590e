#pragma once
// A physical projectile: pushed along its forward direction when it starts, it hurts the first
// Health it strikes or leaves a hit mark on the struck surface, and leaves the scene on that
// first collision. A shooter may arm it with its own damage and speed, which also removes it
// Time_destroy seconds later.

#include <cstdint>

#include "platform/physics/rigid_body.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/callback_list.h"
#include "platform/scene/template_ref.h"
#include "platform/time/routine.h"

class Bullet : public platform::Behaviour {
  public:
    // How far a hit mark is lifted off the struck surface along its normal, in world units.
    static constexpr float k_mark_lift = 0.005f;

    // The bullet's body; without one the pushes are skipped.
    platform::Ref<platform::Rigid_body> Body;
    // Lifetime of an armed bullet, seconds of scaled game time.
    float Time_destroy = 10;
    // The hit mark left on surfaces without Health; optional.
    platform::Template_ref Shot_mark;
    // Damage of one hit.
    std::int32_t Damage = 10;
    // Force of the starting push (plain force mode: the mass and the physics step apply).
    float Speed_bullet = 150;
    // The local scale when the behaviour started.
    platform::Vec3 Start_scale{1, 1, 1};
    // Raised at the impact, before the bullet leaves (a sound on a shared channel outlives it).
    platform::Event Impact_event;

    // Arms the bullet: its removal after Time_destroy seconds, the damage, then a stop and a new
    // push of `speed` along its current forward direction. Each call arms another removal.
    void Specify_settings(std::int32_t damage, float speed);

    void on_start() override;
    void on_collision_enter(const platform::Collision& collision) override;

  private:
    platform::Routine Removal();
    void Leave();
};

#pragma once
// The fixed-step part of colliding particle effects: after each physics step it steps every
// active effect with `collision` set by the fixed step, then reports their impacts. For each
// effect, and each object it struck in this step (in the order of the first impact on it), the
// effect's components hear on_particle_collision(struck object), then the struck object's
// components hear on_particle_collision(effect's object). Objects whose destruction is pending
// hear nothing. Made on first use by the first colliding effect.

#include "platform/scene/engine.h"

namespace platform {

class Particle_physics : public Subsystem {
  public:
    explicit Particle_physics(Engine& engine) : Subsystem(engine) {}

    // After the physics world (order 0), so that particles meet the bodies where they now are.
    int order() const override { return 10; }
    void fixed_step(float step) override;
};

}  // namespace platform

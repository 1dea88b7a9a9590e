#pragma once
// The physics world's settings as scene data: a scene that wants other than the defaults
// carries one of these. They are applied to the engine's physics when the component is created
// (its object first active) and stay until changed again.

#include <vector>

#include "platform/math/vec.h"
#include "platform/scene/component.h"

namespace platform {

class Physics_settings : public Component {
  public:
    // World units per second squared.
    Vec3 gravity{0, -9.81f, 0};
    // Whether queries report trigger colliders unless they say otherwise.
    bool queries_hit_triggers = true;
    // Constraint solver iterations per step, at least 1.
    int solver_iterations = 10;
    // Pairs of layers (0..31) whose objects pass through each other; every other pair collides.
    std::vector<Vec2> layers_not_colliding;

    void on_create() override;
};

}  // namespace platform

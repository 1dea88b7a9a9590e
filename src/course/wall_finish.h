#pragma once
// Stops dead every body that strikes its solid collider.

#include "platform/scene/behaviour.h"

class Wall_finish : public platform::Behaviour {
  public:
    void on_collision_enter(const platform::Collision& collision) override;
};

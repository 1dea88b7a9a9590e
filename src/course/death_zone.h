#pragma once
// Below the course: whatever strikes it is killed when it has a Health, and removed otherwise.

#include "platform/scene/behaviour.h"

class Death_zone : public platform::Behaviour {
  public:
    void on_collision_enter(const platform::Collision& collision) override;
};

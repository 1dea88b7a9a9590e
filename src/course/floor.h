#pragma once
// Takes the figure's steering away when it enters the trigger volume.

#include "platform/scene/behaviour.h"

class Floor : public platform::Behaviour {
  public:
    void on_trigger_enter(platform::Collider& other) override;
};

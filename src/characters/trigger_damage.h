#pragma once
// A damage volume (a blade, a fist): every Health whose collider enters its trigger is hurt once
// per entry, except its owner's own.

#include <cstdint>

#include "platform/scene/behaviour.h"

class Health;

class Trigger_damage : public platform::Behaviour {
  public:
    // The owner's own health, which the volume never hurts; absent: every Health is hurt.
    platform::Ref<Health> My_health;
    // Damage of one entry.
    std::int32_t Damage = 1;

    void on_trigger_enter(platform::Collider& other) override;
};

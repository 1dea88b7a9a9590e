#pragma once
// A damage volume (a blade, a fist): every Health whose collider enters its trigger is hurt once
// per entry, except its owner's own. A volume tied to an attack state hurts only while its
// animation controller plays that state: once per swing (each loop of the state's clip) for each
// Health inside it, and, when Player_only is set, only the player's.

#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/animation/animator.h"
#include "platform/scene/behaviour.h"

class Health;

class Trigger_damage : public platform::Behaviour {
  public:
    // The owner's own health, which the volume never hurts; absent: every Health is hurt.
    platform::Ref<Health> My_health;
    // Damage of one entry (or of one swing).
    std::int32_t Damage = 1;
    // The owner's controller; with Attack_state it decides when the volume hurts.
    platform::Ref<platform::Animator> Anim;
    // The state in which the volume hurts; empty: it hurts on every entry, whatever plays.
    std::string Attack_state;
    // Hurt only healths of the player (Player_bool), so that enemies do not wound each other.
    bool Player_only = false;

    void on_trigger_enter(platform::Collider& other) override;
    void on_trigger_stay(platform::Collider& other) override;

  private:
    // The Health behind `other` that this volume may hurt, or null.
    Health* Victim(platform::Collider& other) const;
    // Which swing of the attack state is under way: the state's entries and clip loops counted.
    long long Swing() const;

    // Per Health, the swing in which it was last hurt.
    std::unordered_map<const Health*, long long> hurt_in_swing_;
};

#pragma once
// The navigation-mesh enemy: it takes the player as its target when it sees it inside its
// detection volume (a trigger collider on the enemy; only colliders of layer 8 hide the player),
// or when a hit on its own Health names the player as the attacker. With a target it runs one
// tracking routine that every 0.4 s either walks toward the target or, within reach and facing
// it within 10 degrees, stops, turns a little toward it, backs off when too close and sets the
// animation controller's "Attack" flag. What the attack does belongs to the animation assets.

#include "characters/game_character.h"
#include "platform/navigation/nav_agent.h"
#include "platform/time/routine.h"

class AI_enemy_standart : public Game_character {
  public:
    // Seconds between two decisions of the tracking routine (scaled game time).
    static constexpr float k_update_period = 0.4f;
    // Largest facing error, in degrees, at which the enemy attacks (inclusive).
    static constexpr float k_attack_angle = 10.0f;
    // Largest turn toward the target per attack step, in degrees.
    static constexpr float k_turn_step = 0.8f;
    // Share of Distance_attack below which the enemy backs off (strictly below).
    static constexpr float k_back_off_share = 0.6f;
    // The one layer whose colliders hide the player from the enemy.
    static constexpr int k_sight_layer = 8;

    // Walks the enemy on the navigation mesh; may be absent (the walk steps are skipped).
    platform::Ref<platform::Nav_agent> NavMeshAgent_;
    // Attack distance, in world units.
    float Distance_attack = 1;
    // The tracked target; absent until the first target is found, never cleared.
    platform::Ref<platform::Scene_object> Target;
    // The tracking routine last started.
    platform::Routine_handle Coroutine_target;

    // The start step: that of Game_character, the agent's speed, and the subscription to the
    // own Health's attacker reports.
    void on_start() override;
    // Seeing the player: runs every physics step for each collider inside the detection volume.
    void on_trigger_stay(platform::Collider& other) override;

  private:
    // Takes `target` (tagged "Player") unless the enemy is dead, and restarts the routine.
    void New_target(platform::Scene_object& target);
    // Turns on the attacker named by a hit on the own Health; an absent one changes nothing.
    void New_target_killer(Game_character* killer);
    platform::Routine Update_target_coroutine();
    void Move();
    void Stop_move_and_attack();
    // True when the enemy faces the target (height difference included) within 10 degrees.
    bool Check_look_rotation();
    void Additional_rotation_look();
    void Additional_move_back();

    // The own transform as the start step recorded it (the own object's until then).
    platform::Transform& Own() const;
    void Set_attack(bool on);
};

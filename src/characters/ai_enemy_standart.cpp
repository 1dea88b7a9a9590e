/*
 * A sighting inside the detection volume and an attacker reported by the own Health both lead to
 * New_target, which stores the target and restarts the tracking routine. Each pass of that routine
 * measures distance and facing afresh, then sets the agent's stop flag and the "Attack" flag
 * together: both off to walk, both on to attack. The movement and turning helpers read Target
 * unchecked and rely on the routine's loop condition having tested it.
 */
#include "characters/ai_enemy_standart.h"

#include "characters/health.h"
#include "core/game_calculator.h"
#include "platform/math/rotation.h"
#include "platform/physics/collider.h"

using namespace platform;

Transform& AI_enemy_standart::Own() const {
    return My_transform ? My_transform->transform() : transform();
}

void AI_enemy_standart::on_start() {
    Game_character::on_start();
    if (NavMeshAgent_) NavMeshAgent_->speed = Speed_movement;
    // Health_script was filled in the base's creation step, so the subscription can be made here.
    if (Health_script)
        Health_script->Killer_attack_delegate.add(this, &AI_enemy_standart::New_target_killer);
}

void AI_enemy_standart::on_trigger_stay(Collider& other) {
    Scene_object& seen = other.object();
    if (!seen.compare_tag("Player")) return;
    // A dead enemy takes no new target (New_target): it need not look.
    if (Health_script && !Health_script->Alive_bool) return;
    // Without a head the enemy looks from its own position.
    const Transform& eyes = Head ? Head->transform() : Own();
    if (Game_calculator::Checking_obstacles_between_two_objects(eyes, seen.transform(),
                                                                k_sight_layer))
        return;
    New_target(seen);
}

void AI_enemy_standart::New_target_killer(Game_character* killer) {
    // Bullet names no attacker, so its hits end here and leave the current target as it is.
    if (!killer) return;
    New_target(killer->object());
}

void AI_enemy_standart::New_target(Scene_object& target) {
    if (!target.compare_tag("Player")) return;
    // Health reports the attacker after applying the damage, so on a killing hit Alive_bool is
    // already false here and the dead enemy starts no routine.
    if (Health_script && !Health_script->Alive_bool) return;
    Target = &target;
    // The old routine must stop before its handle is overwritten, or two loops would steer the
    // same enemy.
    if (Coroutine_target) stop_routine(Coroutine_target);
    Coroutine_target = start_routine(Update_target_coroutine());
}

Routine AI_enemy_standart::Update_target_coroutine() {
    while (Target) {
        const float d = distance(Target->transform().position(), Own().position());
        // With Distance_attack 1, a target at exactly 1.0 is within reach; one at 1.2, or one at
        // 0.8 that the enemy does not face, leads to Move.
        if (d > Distance_attack || !Check_look_rotation()) {
            Move();
        } else {
            Stop_move_and_attack();
        }
        co_await Wait_seconds{k_update_period};
    }
}

void AI_enemy_standart::Set_attack(bool on) {
    if (Anim) Anim->set_bool("Attack", on);
}

void AI_enemy_standart::Move() {
    if (NavMeshAgent_) {
        NavMeshAgent_->is_stopped = false;
        NavMeshAgent_->set_destination(Target->transform().position());
    }
    Set_attack(false);
}

void AI_enemy_standart::Stop_move_and_attack() {
    if (NavMeshAgent_) NavMeshAgent_->is_stopped = true;
    // Turning comes first because the step back runs along the forward direction that the turn has
    // just changed.
    Additional_rotation_look();
    Additional_move_back();
    Set_attack(true);
}

bool AI_enemy_standart::Check_look_rotation() {
    const Transform& own = Own();
    const Quat wanted = Quat::look_rotation(Target->transform().position() - own.position());
    return within_angle(own.rotation(), wanted, k_attack_angle);
}

void AI_enemy_standart::Additional_rotation_look() {
    Transform& own = Own();
    const Vec3 v = (Target->transform().position() - own.position()).normalized();
    // Dropping the height keeps the enemy level as it turns.
    const Vec3 flat{v.x, 0, v.z};
    // A target straight above or below gives no horizontal direction to turn to.
    if (flat.sqr_length() < 1e-12f) return;
    // A flat error of 5 degrees shrinks to 4.2 in one call, so a still target is faced exactly
    // after seven.
    own.set_rotation(rotate_towards(own.rotation(), Quat::look_rotation(flat), k_turn_step));
}

void AI_enemy_standart::Additional_move_back() {
    Transform& own = Own();
    const float d = distance(Target->transform().position(), own.position());
    // With Distance_attack 2 the limit is 1.2: at 1.0 the enemy steps back, at 1.2 it stays.
    if (d < k_back_off_share * Distance_attack)
        own.set_position(own.position() - own.forward() * Speed_movement * frame_time());
}

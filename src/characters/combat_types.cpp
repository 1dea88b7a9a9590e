/*
 * Registers the enemy, its animation state behaviour and the weapon types under the names scene
 * data uses for them. Fields that hold passing state of play are left out, and a method is listed
 * where an event may call it.
 */
#include "characters/combat_types.h"

#include "characters/ai_enemy_standart.h"
#include "characters/animation_stop_walk.h"
#include "characters/bullet.h"
#include "characters/character_fields.h"
#include "characters/firearm.h"
#include "characters/ps_bullet.h"
#include "characters/trigger_damage.h"
#include "platform/animation/state_behaviour.h"

using namespace platform;

void register_combat_types(Type_registry& registry) {
    // The tracking routine's handle is state of play, not scene data.
    using E = AI_enemy_standart;
    // The abstract bases have no entry of their own, so their fields are added to the concrete
    // type first. The helper returns the same builder, which lets the enemy's own fields follow in
    // one chain.
    add_game_character_fields(registry.add<E>("AI_enemy_standart"))
        .field("NavMeshAgent_", &E::NavMeshAgent_)
        .field("Distance_attack", &E::Distance_attack)
        .field("Target", &E::Target);
    // This type attaches to animation states and not to scene objects, so it goes into the
    // separate shared registry of state behaviours instead of `registry`.
    State_behaviour_types::instance().add<Animation_stop_walk>("Animation_stop_walk");

    // Fire takes no arguments, so a scene event can call it by name.
    registry.add<Firearm>("Firearm")
        .field("Fire_point", &Firearm::Fire_point)
        .field("Bullet_prefab", &Firearm::Bullet_prefab)
        .method("Fire", &Firearm::Fire);

    // Specify_settings takes two arguments, so no event can call it.
    registry.add<Bullet>("Bullet")
        .field("Body", &Bullet::Body)
        .field("Time_destroy", &Bullet::Time_destroy)
        .field("Shot_mark", &Bullet::Shot_mark)
        .field("Damage", &Bullet::Damage)
        .field("Speed_bullet", &Bullet::Speed_bullet)
        .field("Start_scale", &Bullet::Start_scale)
        .field("Impact_event", &Bullet::Impact_event);

    // The impact buffer is refilled at every report: not scene data.
    registry.add<PS_bullet>("PS_bullet")
        .field("Shot_mark", &PS_bullet::Shot_mark)
        .field("Damage", &PS_bullet::Damage)
        .field("PS", &PS_bullet::PS)
        .field("Impact_event", &PS_bullet::Impact_event);

    // No method is listed here, so events have nothing to call by name on this type.
    registry.add<Trigger_damage>("Trigger_damage")
        .field("My_health", &Trigger_damage::My_health)
        .field("Damage", &Trigger_damage::Damage)
        .field("Anim", &Trigger_damage::Anim)
        .field("Attack_state", &Trigger_damage::Attack_state)
        .field("Player_only", &Trigger_damage::Player_only);
}

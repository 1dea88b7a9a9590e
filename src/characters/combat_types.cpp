/*
 * Registers the enemy, the gun, the projectiles and the damage volume for use in scene data, and
 * the enemy's animation state behaviour for use by the animation system. The behaviours go into
 * the registry passed in, while the state behaviour goes into a process-wide one, so a call
 * reaches further than its argument. Handles and buffers that exist only during play are kept out.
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
    // The helper wraps the start of the chain, so the fields are added base first: Object, then
    // Game_character, then the enemy's own three below. The builder may be a temporary, which is
    // why the whole chain stays in one statement. Active_control is registered by the helper as
    // well.
    add_game_character_fields(
        registry.add<E>("AI_enemy_standart").about("The navigation-mesh enemy"))
        .field("NavMeshAgent_", &E::NavMeshAgent_, "moves the enemy on the navigation mesh")
        .field("Distance_attack", &E::Distance_attack, "attack distance, in world units")
        .field("Target", &E::Target,
               "the tracked target; absent until the first target is found; never cleared");
    // A State_behaviour is not a platform::Behaviour, so it has its own registry, reached through
    // instance() and not through `registry`. Calling this function for a second Type_registry
    // would add the same name to that one shared instance again.
    State_behaviour_types::instance().add<Animation_stop_walk>("Animation_stop_walk");

    // Fire takes no argument, so an event can call it by this name; scenes bind it, and a changed
    // string would leave those bindings without a match.
    registry.add<Firearm>("Firearm")
        .about("A gun: fires bullets from its muzzle on cue")
        .field("Fire_point", &Firearm::Fire_point,
               "muzzle: position and orientation of each new bullet")
        .field("Bullet_prefab", &Firearm::Bullet_prefab, "the bullet template (carries a Bullet)")
        .method("Fire", &Firearm::Fire);

    // Specify_settings takes two arguments, so no event can call it.
    registry.add<Bullet>("Bullet")
        .about("A physical projectile")
        .field("Body", &Bullet::Body, "the bullet's body")
        .field("Time_destroy", &Bullet::Time_destroy,
               "lifetime of an armed bullet, in scaled game time")
        .field("Shot_mark", &Bullet::Shot_mark, "the hit mark left on surfaces without Health")
        .field("Damage", &Bullet::Damage, "damage of one hit")
        .field("Speed_bullet", &Bullet::Speed_bullet, "magnitude of the starting push")
        .field("Start_scale", &Bullet::Start_scale,
               "scale recorded at start; no operation of the system reads it")
        .field("Impact_event", &Bullet::Impact_event,
               "raised at the impact, before the bullet goes");

    // The impact buffer is refilled at every report: not scene data.
    registry.add<PS_bullet>("PS_bullet")
        .about("Makes the particle effect on its object a weapon")
        .field("Shot_mark", &PS_bullet::Shot_mark, "the hit mark left at each particle impact")
        .field("Damage", &PS_bullet::Damage, "damage of one particle impact")
        .field("PS", &PS_bullet::PS, "the particle effect on the same scene object")
        .field("Impact_event", &PS_bullet::Impact_event,
               "raised by an impact report, at most a few times a second");

    // Only fields are registered, so scene events have no method of this type to call. Anim and
    // Attack_state belong together: the state named is one of that controller's, and leaving the
    // name empty removes the condition, so the volume hurts on entry whatever is playing.
    registry.add<Trigger_damage>("Trigger_damage")
        .about("A damage volume (a blade, a fist)")
        .field("My_health", &Trigger_damage::My_health,
               "the owner's own health, which the volume never hurts")
        .field("Damage", &Trigger_damage::Damage, "damage of one entry")
        .field("Anim", &Trigger_damage::Anim,
               "the object's animation controller; drives its bool parameter \"Attack\"")
        .field("Attack_state", &Trigger_damage::Attack_state,
               "the animation state in which the volume hurts; empty: it hurts on every entry")
        .field("Player_only", &Trigger_damage::Player_only,
               "hurt only the player's health, so that enemies do not wound each other");
}

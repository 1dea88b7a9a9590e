/*
 * Handles a strike in a fixed order: the cue comes first, because it searches the struck object
 * and its parents for the flight control, and only then is the object damaged or destroyed.
 */
#include "course/death_zone.h"

#include "characters/health.h"
#include "platform/physics/physics_types.h"

void Death_zone::on_collision_enter(const platform::Collision& collision) {
    platform::Scene_object* struck = collision.object;
    if (!struck) return;
    cue_.raise(Kill_event, struck, engine().time().time);
    if (auto* health = struck->get_component<Health>()) {
        health->Damage_add(999999, nullptr);
    } else {
        destroy(*struck);
    }
}

/*
 * Forwards the figure's entry to the linked Ragdoll_active, and does so at every entry because it
 * keeps no state itself.
 */
#include "course/human_object.h"

#include "course/player_contact.h"
#include "platform/physics/collider.h"

void Human_object::on_trigger_enter(platform::Collider& other) {
    if (player_control_on(&other.object()) && Ragdoll_script) Ragdoll_script->Active_change(true);
}

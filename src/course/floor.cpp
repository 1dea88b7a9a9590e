/*
 * Switches off Control_bool on the flight control found for the entering object; nothing in this
 * class switches it back on.
 */
#include "course/floor.h"

#include "course/player_contact.h"
#include "platform/physics/collider.h"

void Floor::on_trigger_enter(platform::Collider& other) {
    if (auto* player = player_control_on(&other.object())) player->Control_bool = false;
}

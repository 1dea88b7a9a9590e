/*
 * Gives a character its Health and body at creation, records its starting speed at the start and
 * notes contact with the ground.
 */
#include "characters/game_character.h"

#include "characters/health.h"
#include "platform/physics/physics_types.h"

void Game_character::Active_control(bool active) {
    Control = active;
}

void Game_character::on_start() {
    Object::on_start();
    Speed_movement_default = Speed_movement;
}

void Game_character::on_create() {
    // Missing components are added before the references are taken, so the lookups below find
    // them.
    if (!get_component<Health>()) object().add_component<Health>();
    if (!get_component<platform::Rigid_body>()) object().add_component<platform::Rigid_body>();
    Health_script = get_component<Health>();
    Body = get_component<platform::Rigid_body>();
}

void Game_character::on_collision_enter(const platform::Collision& collision) {
    if (collision.object && collision.object->compare_tag("Ground")) Grounded = true;
}

#pragma once
// Scene-data fields of the abstract bases, for the registration of each concrete type:
//
//   add_game_character_fields(registry.add<AI_enemy_standart>("AI_enemy_standart"))
//       .field("Speed_attack", &AI_enemy_standart::Speed_attack);

#include "characters/game_character.h"
#include "characters/health.h"
#include "platform/scene/type_registry.h"

// The fields of Object, in declaration order.
template <class T>
platform::Type_builder<T>& add_object_fields(platform::Type_builder<T>& type) {
    return type.field("Name", &Object::Name)
        .field("Anim", &Object::Anim)
        .field("Sound_control_", &Object::Sound_control_)
        .field("My_transform", &Object::My_transform);
}
template <class T>
platform::Type_builder<T>& add_object_fields(platform::Type_builder<T>&& type) {
    return add_object_fields(type);
}

// The fields of Object and then of Game_character, and its Active_control for events.
template <class T>
platform::Type_builder<T>& add_game_character_fields(platform::Type_builder<T>& type) {
    return add_object_fields(type)
        .field("Head", &Game_character::Head)
        .field("Speed_movement", &Game_character::Speed_movement)
        .field("Speed_movement_default", &Game_character::Speed_movement_default)
        .field("Speed_rotation", &Game_character::Speed_rotation)
        .field("Jump_force", &Game_character::Jump_force)
        .field("Body", &Game_character::Body)
        .field("Health_script", &Game_character::Health_script)
        .field("Control", &Game_character::Control)
        .field("Grounded", &Game_character::Grounded)
        .template method<bool>("Active_control", &Game_character::Active_control);
}
template <class T>
platform::Type_builder<T>& add_game_character_fields(platform::Type_builder<T>&& type) {
    return add_game_character_fields(type);
}

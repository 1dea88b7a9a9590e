/*
 * Registers the members inherited from Object and Game_character on the builder of a concrete
 * character type, so that the type itself lists only what it adds. The helpers form a chain: the
 * character one first runs the object one, then appends its own entries and hands the builder back
 * for the caller to continue. Each comes as two overloads, one for a named builder and one for a
 * temporary.
 */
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
    // The pointers name members of Object, so T is meant to derive from it, as AI_enemy_standart
    // does through Game_character.
    return type
        .field("Name", &Object::Name,
               "the object's display name; no operation of the system reads it")
        .field("Anim", &Object::Anim,
               "the object's animation controller; drives its bool parameter \"Attack\"")
        .field("Sound_control_", &Object::Sound_control_,
               "the object's sound player; no operation of the system reads it, so the reference "
               "needs only the type's name")
        .field("My_transform", &Object::My_transform, "the object's own transform");
}
template <class T>
platform::Type_builder<T>& add_object_fields(platform::Type_builder<T>&& type) {
    // The named parameter is an lvalue here, so this picks the overload above and does not call
    // itself. The returned reference is to the caller's temporary, which ends with the full
    // expression: finish the chain in one statement and do not keep the reference.
    return add_object_fields(type);
}

// The fields of Object and then of Game_character, and its Active_control for events.
template <class T>
platform::Type_builder<T>& add_game_character_fields(platform::Type_builder<T>& type) {
    // The builder's type depends on T, so `method<bool>` below needs the `template` keyword;
    // without it the `<` would parse as a comparison. The bool is Active_control's argument type.
    return add_object_fields(type)
        .field("Head", &Game_character::Head,
               "the character's eyes; origin of the line-of-sight test")
        .field("Speed_movement", &Game_character::Speed_movement,
               "movement speed (: navigation speed and back-off speed)")
        .field("Speed_movement_default", &Game_character::Speed_movement_default,
               "the configured movement speed, copied from Speed_movement")
        .field("Speed_rotation", &Game_character::Speed_rotation,
               "rotation speed; no operation of the system reads it")
        .field("Jump_force", &Game_character::Jump_force,
               "jump force; no operation of the system reads it")
        .field("Body", &Game_character::Body, "the rigid body of the character's own scene object")
        .field("Health_script", &Game_character::Health_script,
               "the Health of the character's own scene object")
        .field("Control", &Game_character::Control, "whether the character is under control")
        .field("Grounded", &Game_character::Grounded, "whether the character stands on ground")
        .template method<bool>("Active_control", &Game_character::Active_control);
}
template <class T>
platform::Type_builder<T>& add_game_character_fields(platform::Type_builder<T>&& type) {
    return add_game_character_fields(type);
}

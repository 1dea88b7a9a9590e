/*
 * Ties the names used in scene data to the members of Blinking_effect and Health. The strings are
 * the link to that data, so renaming a member in the code must leave its string unchanged.
 */
#include "characters/characters_types.h"

#include "characters/blinking_effect.h"
#include "characters/game_character.h"
#include "characters/health.h"

void register_characters_types(platform::Type_registry& registry) {
    using B = Blinking_effect;
    // Activation is registered as a method so that events set up in a scene can call it too.
    registry.add<B>("Blinking_effect")
        .field("Material_body_array", &B::Material_body_array)
        .field("Color_damage", &B::Color_damage)
        .field("Number_repetitions", &B::Number_repetitions)
        .field("Speed_effect_damage", &B::Speed_effect_damage)
        .field("Smoothness", &B::Smoothness)
        .field("Default_color_body_array", &B::Default_color_body_array)
        .method("Activation", &B::Activation);

    // Health_default is listed, but on_start overwrites it with Health_active.
    // Killer_attack_delegate is left out: subscribers add themselves in code, as AI_enemy_standart
    // does.
    registry.add<Health>("Health")
        .field("Player_bool", &Health::Player_bool)
        .field("Health_active", &Health::Health_active)
        .field("Health_default", &Health::Health_default)
        .field("Anim", &Health::Anim)
        .field("No_death_bool", &Health::No_death_bool)
        .field("Death_destroy_bool", &Health::Death_destroy_bool)
        .field("Killer", &Health::Killer)
        .field("Death_PS", &Health::Death_PS)
        .field("Ragdoll_script", &Health::Ragdoll_script)
        .field("Blinking_effect_script", &Health::Blinking_effect_script)
        .field("Alive_bool", &Health::Alive_bool)
        .field("Hit_event", &Health::Hit_event)
        .field("My_transform", &Health::My_transform);
}

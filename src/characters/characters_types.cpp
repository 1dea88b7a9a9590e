/*
 * Describes the flash effect and the hit points to the type registry: a type name, the fields with
 * their help texts, and the flash's one method. The strings, not the C++ names, are what scene
 * data is matched against, so renaming a member here calls for keeping its string or changing the
 * scenes too. The two types meet in Blinking_effect_script, through which a Health starts the
 * flash.
 */
#include "characters/characters_types.h"

#include "characters/blinking_effect.h"
#include "characters/game_character.h"
#include "characters/health.h"

void register_characters_types(platform::Type_registry& registry) {
    using B = Blinking_effect;
    // Damage_effect_coroutine is left out because it is the handle of a running flash. Activation
    // takes no argument, so it needs no argument type here; Health calls it directly on a hit it
    // accepts.
    registry.add<B>("Blinking_effect")
        .about(
            "Flashes the listed body parts in the damage colour and back, a set number of times "
            "per hit, in small timed steps")
        .field("Material_body_array", &B::Material_body_array,
               "the body parts whose colour flashes")
        .field("Color_damage", &B::Color_damage, "the colour at the peak of a flash")
        .field("Number_repetitions", &B::Number_repetitions, "number of flashes per hit")
        .field("Speed_effect_damage", &B::Speed_effect_damage,
               "wait between two colour steps, in scaled game time; smaller is faster")
        .field("Smoothness", &B::Smoothness,
               "blend increment per step; the scene editor offers values from 0 to 1")
        .field("Default_color_body_array", &B::Default_color_body_array,
               "each renderer's own colour, index for index with Material_body_array")
        .method("Activation", &B::Activation);

    // Some of these values are replaced when the behaviour starts. on_start copies Health_active
    // into Health_default, so a scene giving 50 and 100 starts with a full health of 50, and heals
    // stop there. My_transform becomes the own object, and Anim the own object's Animator if it
    // has one. With Ragdoll_script set, Death returns before it looks at Death_destroy_bool, so
    // the object is not destroyed there.
    registry.add<Health>("Health")
        .about("Hit points and death of a damageable object")
        .field("Player_bool", &Health::Player_bool,
               "this health is the player's: it reports to the in-game interface")
        .field("Health_active", &Health::Health_active,
               "current hit points; its value when the behaviour starts is also the full health")
        .field("Health_default", &Health::Health_default,
               "full health: the ceiling of Health_active")
        .field("Anim", &Health::Anim, "plays the states \"Harm\" and \"Death\"")
        .field("No_death_bool", &Health::No_death_bool,
               "undying: hit points stop at 0 and death never happens")
        .field("Death_destroy_bool", &Health::Death_destroy_bool,
               "the scene object is destroyed at once when it dies without a rag-doll")
        .field("Killer", &Health::Killer, "the attacker named by the latest hit, or absent")
        .field("Death_PS", &Health::Death_PS, "copied at the object's position when it dies")
        .field("Ragdoll_script", &Health::Ragdoll_script, "switched to rag-doll when it dies")
        .field("Blinking_effect_script", &Health::Blinking_effect_script,
               "flashes on every accepted hit")
        .field("Alive_bool", &Health::Alive_bool, "whether the owner is alive")
        .field("Hit_event", &Health::Hit_event,
               "raised after every accepted hit (the scene binds the hurt sound)")
        .field("My_transform", &Health::My_transform,
               "the own transform; the death effect is created at its position");
}

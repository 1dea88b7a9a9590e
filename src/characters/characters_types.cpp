#include "characters/characters_types.h"

#include "characters/blinking_effect.h"

void register_characters_types(platform::Type_registry& registry) {
    using B = Blinking_effect;
    registry.add<B>("Blinking_effect")
        .field("Material_body_array", &B::Material_body_array)
        .field("Color_damage", &B::Color_damage)
        .field("Number_repetitions", &B::Number_repetitions)
        .field("Speed_effect_damage", &B::Speed_effect_damage)
        .field("Smoothness", &B::Smoothness)
        .field("Default_color_body_array", &B::Default_color_body_array)
        .method("Activation", &B::Activation);
}

/*
 * Adds the scene utilities to the registry handed in, through chained calls that give scene files
 * the names of types, fields and methods. Types with registered methods can be called from scene
 * bindings; Level_look, On_and_off_start and Spin have none and do their work in on_start or
 * update.
 */
#include "utilities/level_look.h"
#include "utilities/utilities_types.h"

#include "platform/scene/type_registry.h"
#include "utilities/destroy_object.h"
#include "utilities/make_object_independent.h"
#include "utilities/on_and_off_start.h"
#include "utilities/ps_activator.h"
#include "utilities/spin.h"

void register_utilities_types(platform::Type_registry& registry) {
    registry.add<Level_look>("Level_look")
        .field("Prop_prefix", &Level_look::Prop_prefix)
        .field("Crown_color", &Level_look::Crown_color)
        .field("Trunk_color", &Level_look::Trunk_color);

    // The float in method<float> is the type of the argument that a binding passes to
    // Destroy_timer_obj; Destroy_obj takes none.
    registry.add<Destroy_object>("Destroy_object")
        .method("Destroy_obj", &Destroy_object::Destroy_obj)
        .method<float>("Destroy_timer_obj", &Destroy_object::Destroy_timer_obj);
    registry.add<Make_object_independent>("Make_object_independent")
        .field("Body", &Make_object_independent::Body)
        .field("Main_collider", &Make_object_independent::Main_collider)
        .method("Activation", &Make_object_independent::Activation);
    registry.add<On_and_off_start>("On_and_off_start")
        .field("On_objects", &On_and_off_start::On_objects)
        .field("Off_objects", &On_and_off_start::Off_objects);
    registry.add<PS_activator>("PS_activator")
        .field("PS", &PS_activator::PS)
        .method("Play_PS", &PS_activator::Play_PS);
    registry.add<Spin>("Spin").field("Degrees_per_second", &Spin::Degrees_per_second);
}

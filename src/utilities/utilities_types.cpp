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
        .about("A level's own palette for its shared props")
        .field("Prop_prefix", &Level_look::Prop_prefix,
               "root objects whose name begins with this are the props recoloured")
        .field("Crown_color", &Level_look::Crown_color, "colour of each prop's \"Crown\" child")
        .field("Trunk_color", &Level_look::Trunk_color, "colour of each prop's \"Trunk\" child");

    registry.add<Destroy_object>("Destroy_object")
        .about("Removes its own scene object on cue (scene bindings call it)")
        .method("Destroy_obj", &Destroy_object::Destroy_obj)
        .method<float>("Destroy_timer_obj", &Destroy_object::Destroy_timer_obj);
    registry.add<Make_object_independent>("Make_object_independent")
        .about(
            "A part that rides on its parent, kinematic and without collision, until Activation() "
            "makes it a free physical body of its own")
        .field("Body", &Make_object_independent::Body, "the part's body")
        .field("Main_collider", &Make_object_independent::Main_collider, "the part's main collider")
        .method("Activation", &Make_object_independent::Activation);
    registry.add<On_and_off_start>("On_and_off_start")
        .about("Switches lists of scene objects on and then off when it starts")
        .field("On_objects", &On_and_off_start::On_objects, "objects to switch on")
        .field("Off_objects", &On_and_off_start::Off_objects, "objects to switch off");
    registry.add<PS_activator>("PS_activator")
        .about("Plays a particle effect on cue (scene bindings call it)")
        .field("PS", &PS_activator::PS, "the effect to play")
        .method("Play_PS", &PS_activator::Play_PS);
    registry.add<Spin>("Spin")
        .about("Turns its object about its own axes at a steady rate (a coin on its edge, a fan)")
        .field("Degrees_per_second", &Spin::Degrees_per_second,
               "turn rate about the object's own x, y and z axes, in degrees per second of scaled "
               "game time");
}

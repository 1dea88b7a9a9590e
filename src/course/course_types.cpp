/*
 * Ties the names used in scene data to the C++ types and members of the course objects. Each
 * behaviour is added under its own name, followed by the fields that scene data can fill and the
 * methods it can call. The strings are the contract with existing scenes: a member can be renamed
 * in C++ as long as its string stays, while a changed string no longer matches the data that uses
 * it.
 */
#include "course/course_types.h"

#include "course/death_zone.h"
#include "course/finish_human.h"
#include "course/finish_trigger.h"
#include "course/floor.h"
#include "course/human_object.h"
#include "course/object_kick_money.h"
#include "course/ragdoll_active.h"
#include "course/slow_motion_zone.h"
#include "course/trampoline.h"
#include "course/wall_finish.h"
#include "course/wall_finish_direction.h"
#include "platform/scene/type_registry.h"

void register_course_types(platform::Type_registry& registry) {
    // The bool given to method is the parameter type of Active_change, so a binding to it carries
    // a true or false value, unlike Finish_human's End, which takes none.
    registry.add<Ragdoll_active>("Ragdoll_active")
        .field("Anim", &Ragdoll_active::Anim)
        .field("Collider_base_array", &Ragdoll_active::Collider_base_array)
        .field("Rigidbody_base_array", &Ragdoll_active::Rigidbody_base_array)
        .field("Collider_array", &Ragdoll_active::Collider_array)
        .field("Rigidbody_array", &Ragdoll_active::Rigidbody_array)
        .field("Force_push", &Ragdoll_active::Force_push)
        .field("Start_ragdoll", &Ragdoll_active::Start_ragdoll)
        .field("Active_bool", &Ragdoll_active::Active_bool)
        .method<bool>("Active_change", &Ragdoll_active::Active_change);

    // Active is registered too, so an object can be placed in a scene as already paid out.
    registry.add<Object_kick_money>("Object_kick_money")
        .field("Money", &Object_kick_money::Money)
        .field("Active", &Object_kick_money::Active)
        .field("Pay_event", &Object_kick_money::Pay_event);
    registry.add<Trampoline>("Trampoline")
        .field("Force_pushing", &Trampoline::Force_pushing)
        .field("Push_event", &Trampoline::Push_event);
    registry.add<Floor>("Floor");
    registry.add<Wall_finish>("Wall_finish").field("Stop_event", &Wall_finish::Stop_event);
    // The string and the member share the spelling "Force_diretion"; scene data has to use the
    // same one.
    registry.add<Wall_finish_direction>("Wall_finish_direction")
        .field("Finish_point", &Wall_finish_direction::Finish_point)
        .field("Force_diretion", &Wall_finish_direction::Force_diretion)
        .field("Throw_event", &Wall_finish_direction::Throw_event);
    // Only the event is exposed; the time of the last raise, held in the private Contact_cue,
    // stays out of scene data.
    registry.add<Death_zone>("Death_zone").field("Kill_event", &Death_zone::Kill_event);
    registry.add<Slow_motion_zone>("Slow_motion_zone")
        .field("Duration", &Slow_motion_zone::Duration)
        .field("Active", &Slow_motion_zone::Active);
    registry.add<Finish_trigger>("Finish_trigger")
        .field("PS_array", &Finish_trigger::PS_array)
        .field("Event", &Finish_trigger::Event)
        .field("Obj_finish_list", &Finish_trigger::Obj_finish_list);
    registry.add<Human_object>("Human_object")
        .field("Ragdoll_script", &Human_object::Ragdoll_script);
    registry.add<Finish_human>("Finish_human")
        .field("Anim", &Finish_human::Anim)
        .method("End", &Finish_human::End);
}

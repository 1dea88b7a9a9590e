/*
 * Describes the course behaviours to the type registry, one chained statement per type. Each entry
 * pairs a string with a member pointer, so scene data reaches the member through the string while
 * the compiler takes its type from the pointer. The entries share no state. The behaviours'
 * private latches, timers and helpers stay out of the tables; what is listed is what a scene may
 * set, bind or call.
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

// The strings do not follow the C++ names. Renaming a member here leaves scene data working, while
// changing a string cuts existing data off from the member.
void register_course_types(platform::Type_registry& registry) {
    // Active_change is overloaded, and the bool argument picks the version with one parameter. A
    // call bound in a scene therefore has no player to pass and makes the character limp without
    // the push.
    registry.add<Ragdoll_active>("Ragdoll_active")
        .about("Switches a character between its animated set-up and a limp rag-doll")
        .field("Anim", &Ragdoll_active::Anim, "drives the animated body")
        .field("Collider_base_array", &Ragdoll_active::Collider_base_array,
               "colliders used while animated")
        .field("Rigidbody_base_array", &Ragdoll_active::Rigidbody_base_array,
               "rigid bodies used while animated")
        .field("Collider_array", &Ragdoll_active::Collider_array, "the limbs' colliders")
        .field("Rigidbody_array", &Ragdoll_active::Rigidbody_array, "the limbs' rigid bodies")
        .field("Force_push", &Ragdoll_active::Force_push,
               "strength of the push away from the player")
        .field("Start_ragdoll", &Ragdoll_active::Start_ragdoll,
               "go limp as soon as the behaviour starts")
        .field("Active_bool", &Ragdoll_active::Active_bool, "the current state: true while limp")
        .method<bool>("Active_change", &Ragdoll_active::Active_change);

    // Active works as a start value as well as the latch: an object whose data sets it to false
    // does not pay, since only the payment writes it and it writes false.
    registry.add<Object_kick_money>("Object_kick_money")
        .about("A course object that pays its money once, to the first touch of the figure")
        .field("Money", &Object_kick_money::Money, "base money paid for this object")
        .field("Active", &Object_kick_money::Active, "pays while set; the payment clears it")
        .field("Pay_event", &Object_kick_money::Pay_event,
               "raised with the payment (the scene binds the sound)");
    // Force_pushing scales the fixed vector (0, 1, 0.5), so the default 200 gives the impulse (0,
    // 200, 100). The axes are the world's, so turning the trampoline does not turn the throw.
    registry.add<Trampoline>("Trampoline")
        .about(
            "Throws every body that strikes its solid collider up and along the course, and gives "
            "the figure its steering back when it enters the trigger volume")
        .field("Force_pushing", &Trampoline::Force_pushing, "strength of the upward throw")
        .field("Push_event", &Trampoline::Push_event,
               "raised when the trampoline throws the figure");
    registry.add<Floor>("Floor").about(
        "Takes the figure's steering away when it enters the trigger volume");
    // The event passes through Contact_cue, which counts its gap from the last raise and not from
    // the last contact. Limbs striking at 0.00, 0.10 and 0.30 seconds raise it at 0.00 and 0.30.
    registry.add<Wall_finish>("Wall_finish")
        .about("Stops dead every body that strikes its solid collider")
        .field("Stop_event", &Wall_finish::Stop_event, "raised when the wall stops the figure");
    // The direction is normalized before it is scaled, so Force_diretion is the whole impulse at
    // any distance: a finish point 3 or 30 units away gives the same 1000 by default.
    registry.add<Wall_finish_direction>("Wall_finish_direction")
        .about(
            "Stops every body that strikes its solid collider and throws it toward the finish "
            "point")
        .field("Finish_point", &Wall_finish_direction::Finish_point,
               "the point toward which a body is thrown")
        .field("Force_diretion", &Wall_finish_direction::Force_diretion, "strength of the throw")
        .field("Throw_event", &Wall_finish_direction::Throw_event,
               "raised when the wall throws the figure toward the finish point");
    registry.add<Death_zone>("Death_zone")
        .about(
            "Below the course: whatever strikes it is killed when it has a Health, and removed "
            "otherwise")
        .field("Kill_event", &Death_zone::Kill_event, "raised when the figure falls on the zone");
    // Entry clears Active only once a Game_administrator was found, so an entry without one does
    // not use the zone up. Slow_motion_end stays unlisted because the delayed call reaches it, not
    // the scene.
    registry.add<Slow_motion_zone>("Slow_motion_zone")
        .about(
            "A trigger volume where the run is decided (the finish line, for a photo finish): the "
            "figure's first entry slows time for Duration seconds")
        .field("Duration", &Slow_motion_zone::Duration,
               "seconds of scaled game time that the slow-down lasts")
        .field("Active", &Slow_motion_zone::Active,
               "slows while set; the figure's first entry clears it");
    // The listing order is not the running order: Event comes first, then the run ends, then
    // PS_array plays.
    registry.add<Finish_trigger>("Finish_trigger")
        .about("The finish: the figure's entry wins the run")
        .field("PS_array", &Finish_trigger::PS_array, "played when the finish is reached")
        .field("Event", &Finish_trigger::Event, "invoked when the finish is reached")
        .field("Obj_finish_list", &Finish_trigger::Obj_finish_list,
               "objects that do not count as reaching the finish");
    registry.add<Human_object>("Human_object")
        .about("A standing bystander that goes limp when the figure enters its trigger volume")
        .field("Ragdoll_script", &Human_object::Ragdoll_script, "the bystander's rag-doll switch");
    // End has a single version, so no argument type is needed to select it.
    registry.add<Finish_human>("Finish_human")
        .about("The animation of a figure standing at the finish")
        .field("Anim", &Finish_human::Anim, "the animation of a figure at the finish")
        .method("End", &Finish_human::End);
}

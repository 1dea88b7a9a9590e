/*
 * Returns the steering on the trigger and throws on the solid collision, where the default 200
 * gives an impulse of (0, 200, 100); a collision without a rigid body neither throws nor raises
 * the cue.
 */
#include "course/trampoline.h"

#include "course/player_contact.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

void Trampoline::on_trigger_enter(platform::Collider& other) {
    if (auto* player = player_control_on(&other.object())) player->Control_bool = true;
}

void Trampoline::on_collision_enter(const platform::Collision& collision) {
    if (!collision.rigid_body) return;
    collision.rigid_body->add_force(platform::Vec3{0, Force_pushing, 0.5f * Force_pushing},
                                    platform::Force_mode::impulse);
    cue_.raise(Push_event, collision.object, engine().time().time);
}

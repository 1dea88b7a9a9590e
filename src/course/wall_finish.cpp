/*
 * Sets the velocity of a striking body to zero, then raises the cue; collisions without a body are
 * ignored.
 */
#include "course/wall_finish.h"

#include "platform/physics/physics_types.h"
#include "platform/physics/rigid_body.h"

void Wall_finish::on_collision_enter(const platform::Collision& collision) {
    if (!collision.rigid_body) return;
    collision.rigid_body->set_velocity({});
    cue_.raise(Stop_event, collision.object, engine().time().time);
}

#include "course/wall_finish_direction.h"

#include "platform/physics/physics_types.h"
#include "platform/physics/rigid_body.h"

void Wall_finish_direction::on_collision_enter(const platform::Collision& collision) {
    platform::Rigid_body* body = collision.rigid_body;
    if (!body) return;
    body->set_velocity({});
    cue_.raise(Throw_event, collision.object, engine().time().time);
    if (!Finish_point) return;
    // A body struck right at the finish point has no direction and stays at rest.
    const platform::Vec3 direction =
        (Finish_point->transform().position() - collision.object->transform().position())
            .normalized();
    body->add_force(direction * Force_diretion, platform::Force_mode::impulse);
}

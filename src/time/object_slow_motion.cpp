/*
 * Slows a rigid body by replacing gravity with drag, then restores gravity and scales its
 * velocities up on release; without a body, nothing happens.
 */
#include "time/object_slow_motion.h"

#include "platform/physics/physics_types.h"
#include "platform/physics/rigid_body.h"

void Object_Slow_motion::On_dilation() {
    if (!Body) return;
    // Rigidbody_factor 10 and Time_dilation_factor 0.25 give a drag of 10 - 2.5 = 7.5 and an
    // angular drag of 3.75.
    const float drag = Rigidbody_factor - Rigidbody_factor * Time_dilation_factor;
    Body->set_use_gravity(false);
    Body->set_drag(drag);
    Body->set_angular_drag(drag * 0.5f);
}

void Object_Slow_motion::Off_dilation() {
    if (!Body) return;
    // A factor of 0.25 multiplies both velocities by 8.
    const float speed_up = 2.0f / Time_dilation_factor;
    Body->set_use_gravity(true);
    Body->set_velocity(Body->velocity() * speed_up);
    Body->set_angular_velocity(Body->angular_velocity() * speed_up);
    Body->set_drag(0);
    Body->set_angular_drag(0.05f);
}

void Object_Slow_motion::Add_force(platform::Vec3 force) {
    if (Body) Body->add_force(force * Time_dilation_factor, platform::Force_mode::force);
}

#pragma once
// Slows one rigid body while time dilation is on: gravity off and a strong drag, and gives the
// body its speed back (scaled up by 2 / factor) when the slow-down ends.

#include "platform/math/vec.h"
#include "platform/scene/ref.h"
#include "time/slow_motion_change.h"

namespace platform {
class Rigid_body;
}

class Object_Slow_motion : public Slow_motion_change {
public:
    Object_Slow_motion() { Time_dilation_factor = 0.1f; }

    platform::Ref<platform::Rigid_body> Body;
    // Drag strength during the slow-down.
    float Rigidbody_factor = 20;

    // Pushes Body with the vector × the dilation factor, as a continuous force over the step,
    // whether or not a slow-down is under way.
    void Add_force(platform::Vec3 force);

protected:
    void On_dilation() override;
    void Off_dilation() override;
};

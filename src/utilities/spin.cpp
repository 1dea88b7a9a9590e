/*
 * Turns the object a little each frame, in proportion to the frame time.
 */
#include "utilities/spin.h"

#include "platform/scene/scene_object.h"

void Spin::update() {
    const float dt = frame_time();
    if (dt <= 0) return;
    platform::Transform& t = transform();
    // Multiplying on the right turns about the object's own axes; at 90 degrees per second a 0.02
    // s frame adds 1.8 degrees.
    t.set_local_rotation(t.local_rotation() *
                         platform::Quat::euler(Degrees_per_second * dt));
}

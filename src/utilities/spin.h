#pragma once
// Turns its object about its own axes at a steady rate (a coin on its edge, a fan); only the
// look turns when it sits on a child of the body.

#include "platform/math/vec.h"
#include "platform/scene/behaviour.h"

class Spin : public platform::Behaviour {
  public:
    // Degrees per second of scaled game time about the object's own x, y and z axes.
    platform::Vec3 Degrees_per_second{0, 90, 0};

    void update() override;
};

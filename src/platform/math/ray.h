#pragma once
// A half-line from an origin along a direction.

#include "platform/math/vec.h"

namespace platform {

struct Ray {
    Vec3 origin;
    Vec3 direction{0, 0, 1};  // unit length

    Vec3 point_at(float distance) const { return origin + direction * distance; }
};

}  // namespace platform

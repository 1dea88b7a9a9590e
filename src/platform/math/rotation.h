#pragma once
// Rotation helpers beyond the Quat basics: the angle between two orientations, turning one
// toward another by a bounded angle, and the shortest rotation between two directions.

#include "platform/math/vec.h"

namespace platform {

// Degrees of the rotation that takes orientation `a` to `b`: 2 acos(min(|a . b|, 1)), 0 to 180.
// Computed in double precision from the given quaternions.
float angle(Quat a, Quat b);
// Whether angle(a, b) is at most `max_degrees`, judged at the quaternions' own precision: the
// cosine of the half angle, rounded to float as the quaternions are, against that of the bound,
// so that orientations `max_degrees` apart by construction pass and any float step beyond fails.
bool within_angle(Quat a, Quat b, float max_degrees);
// Spherical interpolation from `a` (t = 0) to `b` (t = 1) the short way round; t is not limited.
Quat slerp(Quat a, Quat b, float t);
// `from` turned toward `to` by at most `max_degrees` (negative counts as 0); `to` itself when
// it is closer than that.
Quat rotate_towards(Quat from, Quat to, float max_degrees);
// The shortest rotation that turns direction `from` onto direction `to` (neither need be unit
// length); identity when either is zero. Opposite directions turn 180 degrees about an axis at
// right angles to `from`.
Quat from_to_rotation(Vec3 from, Vec3 to);

}  // namespace platform

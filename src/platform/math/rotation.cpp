/*
 * Measures, compares and blends orientations through the four-component dot product, which is the
 * cosine of half the angle between unit quaternions. Inputs are normalized first, and
 * rotate_towards() turns the measured angle into a fraction for slerp().
 */
#include "platform/math/rotation.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

double dot4(Quat a, Quat b) {
    return double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z + double(a.w) * b.w;
}

}  // namespace

float angle(Quat a, Quat b) {
    a = a.normalized();
    b = b.normalized();
    // A quaternion and its negation are the same rotation, hence the absolute value; the cap keeps
    // rounding from taking acos out of its domain.
    const double c = std::min(std::fabs(dot4(a, b)), 1.0);
    return static_cast<float>(2.0 * std::acos(c) * 180.0 / 3.14159265358979323846);
}

bool within_angle(Quat a, Quat b, float max_degrees) {
    a = a.normalized();
    b = b.normalized();
    const float c = static_cast<float>(std::min(std::fabs(dot4(a, b)), 1.0));
    // Dividing by 360 halves the angle as well as converting it: 90 degrees gives 45, so the bound
    // is 0.7071.
    const double half = std::clamp(double(max_degrees), 0.0, 180.0) * 3.14159265358979323846 / 360.0;
    return c >= static_cast<float>(std::cos(half));
}

Quat slerp(Quat a, Quat b, float t) {
    a = a.normalized();
    b = b.normalized();
    double c = dot4(a, b);
    if (c < 0) {
        // Negating b keeps its rotation but makes the blend take the shorter arc.
        b = {-b.x, -b.y, -b.z, -b.w};
        c = -c;
    }
    double wa, wb;
    if (c > 0.9999995) {
        // Nearly the same: a straight blend is as good and avoids dividing by sin(0).
        wa = 1.0 - t;
        wb = t;
    } else {
        const double theta = std::acos(std::min(c, 1.0));
        const double s = std::sin(theta);
        wa = std::sin((1.0 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return Quat{static_cast<float>(wa * a.x + wb * b.x), static_cast<float>(wa * a.y + wb * b.y),
                static_cast<float>(wa * a.z + wb * b.z), static_cast<float>(wa * a.w + wb * b.w)}
        .normalized();
}

Quat rotate_towards(Quat from, Quat to, float max_degrees) {
    const float between = angle(from, to);
    const float step = std::max(0.0f, max_degrees);
    if (between <= step || between == 0) return to.normalized();
    // With 90 degrees between and a step of 30, t is 1/3.
    return slerp(from, to, step / between);
}

Quat from_to_rotation(Vec3 from, Vec3 to) {
    const Vec3 a = from.normalized(), b = to.normalized();
    if (a == Vec3{} || b == Vec3{}) return Quat::identity();
    const float c = dot(a, b);
    // Near opposite directions both the cross product and 1 + c vanish, so the axis must come from
    // elsewhere; +y steps in when `from` lies along x.
    if (c < -0.999999f) {
        Vec3 axis = cross(Vec3::right(), a);
        if (axis.sqr_length() < 1e-6f) axis = cross(Vec3::up(), a);
        return Quat::angle_axis(180.0f, axis);
    }
    const Vec3 v = cross(a, b);
    // Normalizing halves the angle: at 90 degrees v has length 1 and w is 1, and both become
    // 0.7071.
    return Quat{v.x, v.y, v.z, 1.0f + c}.normalized();
}

}  // namespace platform

/*
 * Implements the out-of-line maths of the vector, colour and quaternion types. Rotations come from
 * angle_axis turns joined by the quaternion product, or from a matrix in look_rotation.
 * euler_angles reads entries of the matrix of the same y-x-z product that euler forms, so the
 * order cannot change in one without the other.
 */
#include "platform/math/vec.h"

#include <algorithm>

#include "platform/math/portable_math.h"

namespace platform {

float angle_between(Vec3 a, Vec3 b) {
    float d = std::sqrt(a.sqr_length() * b.sqr_length());
    if (d < 1e-15f) return 0;
    // Rounding can put the quotient of parallel vectors just past 1, where the arccosine has no
    // value.
    float c = std::clamp(dot(a, b) / d, -1.0f, 1.0f);
    return portable_acos(c) * k_rad_to_deg;
}

Color lerp(Color a, Color b, float t) {
    // Limits t to 0..1, unlike the Vec3 lerp, which extrapolates.
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

Quat Quat::angle_axis(float deg, Vec3 axis) {
    Vec3 n = axis.normalized();
    // The quaternion holds the half angle: 90 degrees about +y gives (0, 0.707, 0, 0.707).
    float h = deg * k_deg_to_rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat Quat::euler(float x_deg, float y_deg, float z_deg) {
    // The rightmost factor acts on a vector first, hence z, then x, then y.
    return angle_axis(y_deg, Vec3::up()) * angle_axis(x_deg, Vec3::right()) *
           angle_axis(z_deg, Vec3::forward());
}

Quat Quat::operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Rotates without building a matrix, and holds for unit quaternions only. For (0, 0.707, 0, 0.707)
// and v = +z, t is (1.414, 0, 0), and the sum +z + (1, 0, 0) - z leaves +x.
Vec3 Quat::operator*(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = cross(u, v) * 2.0f;
    return v + t * w + cross(u, t);
}

Quat Quat::normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    if (l < 1e-12f) return identity();
    return {x / l, y / l, z / l, w / l};
}

Quat Quat::look_rotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    if (f.sqr_length() < 1e-12f) return identity();
    Vec3 r = cross(up, f).normalized();
    // The cross product vanishes when forward lies along up; for forward = +y this fallback gives
    // r = (-1, 0, 0).
    if (r.sqr_length() < 1e-12f) r = cross(Vec3{0, 0, 1}, f).normalized();
    if (r.sqr_length() < 1e-12f) r = Vec3::right();
    Vec3 u = cross(f, r);
    // Rotation matrix with columns r, u, f -> quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // Each branch solves for a component whose size is at least about one half, so s, four times
    // that size, stays near 2 or more and the divisions keep their precision. A positive trace
    // means |w| > 0.5.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

namespace {
float wrap_degrees(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    // A tiny negative input rounds to exactly 360 in the addition above; this brings it back to 0.
    if (a >= 360.0f) a -= 360.0f;
    return a;
}
}  // namespace

Vec3 Quat::euler_angles() const {
    // Inverse of Ry * Rx * Rz. The matrix entry m12 = -sin(x).
    Quat q = normalized();
    float m12 = 2 * (q.y * q.z - q.w * q.x);
    float sx = std::clamp(-m12, -1.0f, 1.0f);
    float ex = portable_asin(sx);
    float ey, ez;
    // cos(x) is a factor of all four entries below, so near x = ±90 degrees they shrink toward
    // zero and the arctangents lose their meaning. The limit is reached about 0.8 degrees away.
    if (std::fabs(sx) < 0.9999f) {
        float m02 = 2 * (q.x * q.z + q.w * q.y);
        float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
        float m10 = 2 * (q.x * q.y + q.w * q.z);
        float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
        ey = portable_atan2(m02, m22);
        ez = portable_atan2(m10, m11);
    } else {
        // Gimbal lock: put the whole remaining turn into y.
        float m01 = 2 * (q.x * q.y - q.w * q.z);
        float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
        ey = portable_atan2(-m01 * (sx > 0 ? 1.0f : -1.0f), m00);
        ez = 0;
    }
    return {wrap_degrees(ex * k_rad_to_deg), wrap_degrees(ey * k_rad_to_deg),
            wrap_degrees(ez * k_rad_to_deg)};
}

std::ostream& operator<<(std::ostream& os, Vec2 v) { return os << '(' << v.x << ", " << v.y << ')'; }
std::ostream& operator<<(std::ostream& os, Vec3 v) {
    return os << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}
std::ostream& operator<<(std::ostream& os, Quat q) {
    return os << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}
std::ostream& operator<<(std::ostream& os, Color c) {
    return os << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}

}  // namespace platform

/*
 * Builds and combines the 4x4 matrices that place objects, view the scene and project it for the
 * light. Elements are stored column by column, so row r of column c is m[c * 4 + r] and a
 * translation sits in m[12] to m[14]. A product applies its right operand first, which is how a
 * child's pose ends up inside its parent's.
 */
#include "platform/render/gl/gl_math.h"

#include <cmath>

#include "platform/scene/transform.h"

namespace platform {

// The quaternion must have unit length, or the axes come out skewed. Each column is one rotated
// axis times its own scale: a quarter turn about y has yy = wy = 0.5, so the first column becomes
// (0, 0, -s.x).
Mat4 Mat4::trs(Vec3 p, Quat q, Vec3 s) {
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    const float xx = x * x, yy = y * y, zz = z * z, xy = x * y, xz = x * z, yz = y * z;
    const float wx = w * x, wy = w * y, wz = w * z;
    Mat4 r;
    r.m = {(1 - 2 * (yy + zz)) * s.x,
           2 * (xy + wz) * s.x,
           2 * (xz - wy) * s.x,
           0,
           2 * (xy - wz) * s.y,
           (1 - 2 * (xx + zz)) * s.y,
           2 * (yz + wx) * s.y,
           0,
           2 * (xz + wy) * s.z,
           2 * (yz - wx) * s.z,
           (1 - 2 * (xx + yy)) * s.z,
           0,
           p.x,
           p.y,
           p.z,
           1};
    return r;
}

// The bounds of each pair must differ, as their difference is a divisor. With n = 0 and f = 120, a
// point at z = -30 lands at 60 / 120 - 1 = -0.5.
Mat4 Mat4::ortho(float l, float r, float b, float t, float n, float f) {
    Mat4 o;
    o.m = {2 / (r - l),
           0,
           0,
           0,
           0,
           2 / (t - b),
           0,
           0,
           0,
           0,
           -2 / (f - n),
           0,
           -(r + l) / (r - l),
           -(t + b) / (t - b),
           -(f + n) / (f - n),
           1};
    return o;
}

Mat4 Mat4::look_along(Vec3 eye, Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    Vec3 r = cross(f, up).normalized();
    // When forward and up are parallel their cross product vanishes, so the x axis takes the place
    // of up.
    if (r.sqr_length() < 1e-6f) r = cross(f, Vec3{1, 0, 0}).normalized();
    Vec3 u = cross(r, f);
    Mat4 v;
    v.m = {r.x, u.x, -f.x, 0, r.y,          u.y,          -f.y,        0,
           r.z, u.z, -f.z, 0, -dot(r, eye), -dot(u, eye), dot(f, eye), 1};
    return v;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += m[static_cast<size_t>(k * 4 + row)] * o.m[static_cast<size_t>(c * 4 + k)];
            r.m[static_cast<size_t>(c * 4 + row)] = s;
        }
    return r;
}

Vec3 Mat4::transform_point(Vec3 p) const {
    float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
    float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    if (std::fabs(w) > 1e-12f && w != 1) return {x / w, y / w, z / w};
    return {x, y, z};
}

std::array<float, 9> Mat4::normal_matrix() const {
    // a is the 3x3 in row-major terms a[row][col].
    const float a00 = m[0], a01 = m[4], a02 = m[8];
    const float a10 = m[1], a11 = m[5], a12 = m[9];
    const float a20 = m[2], a21 = m[6], a22 = m[10];
    // Cofactors with their signs already applied. A scale of (2, 1, 1) gives 1, 2, 2 on the
    // diagonal and det = 2, hence (0.5, 1, 1).
    const float c00 = a11 * a22 - a12 * a21, c01 = a12 * a20 - a10 * a22,
                c02 = a10 * a21 - a11 * a20;
    const float c10 = a02 * a21 - a01 * a22, c11 = a00 * a22 - a02 * a20,
                c12 = a01 * a20 - a00 * a21;
    const float c20 = a01 * a12 - a02 * a11, c21 = a02 * a10 - a00 * a12,
                c22 = a00 * a11 - a01 * a10;
    float det = a00 * c00 + a01 * c01 + a02 * c02;
    if (std::fabs(det) < 1e-20f) det = 1e-20f;
    const float k = 1 / det;
    // The inverse-transpose is the cofactor matrix over the determinant.
    return {c00 * k, c10 * k, c20 * k, c01 * k, c11 * k, c21 * k, c02 * k, c12 * k, c22 * k};
}

// Walks up the parents on every call and caches nothing, so the cost grows with the depth of the
// hierarchy.
Mat4 world_matrix(const Transform& t) {
    Mat4 local = Mat4::trs(t.local_position(), t.local_rotation(), t.local_scale());
    return t.parent() ? world_matrix(*t.parent()) * local : local;
}

}  // namespace platform

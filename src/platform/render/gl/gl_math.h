#pragma once
// Column-major 4x4 matrices for the renderer, in OpenGL conventions.

#include <array>

#include "platform/math/vec.h"

namespace platform {

class Transform;

struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 identity() { return {}; }
    static Mat4 from(const std::array<float, 16>& a) { return {a}; }
    // Translation, then rotation, then scale applied to a point (T · R · S).
    static Mat4 trs(Vec3 position, Quat rotation, Vec3 scale);
    // Maps x in [left, right], y in [bottom, top], z in [near, far] (distances along -z) to clip
    // space.
    static Mat4 ortho(float left, float right, float bottom, float top, float near, float far);
    // A view from `eye` looking along `forward` with `up` as close to screen up as possible.
    static Mat4 look_along(Vec3 eye, Vec3 forward, Vec3 up);

    Mat4 operator*(const Mat4& o) const;
    Vec3 transform_point(Vec3 p) const;
    // The upper-left 3x3 inverted and transposed, for normals (column-major 9 floats).
    std::array<float, 9> normal_matrix() const;
    const float* data() const { return m.data(); }
};

// The object's local-to-world matrix: its chain of local poses composed from the root.
Mat4 world_matrix(const Transform& transform);

}  // namespace platform

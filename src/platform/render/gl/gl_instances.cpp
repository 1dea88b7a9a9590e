/*
 * Turns scene renderers into per-instance vertex data, points vertex attributes at it, and tells
 * which bounding boxes a view can skip. A frustum is built once from a view-projection matrix and
 * then asked about each box. Instances are packed into one buffer, from which each draw picks its
 * range by byte offset.
 */
#include "platform/render/gl/gl_instances.h"

#include <cmath>
#include <cstddef>
#include <cstring>

#include "platform/render/renderer.h"

namespace platform {

Gl_frustum::Gl_frustum(const Mat4& vp) {
    // Rows of the column-major matrix; a point is inside when w ± x, w ± y, w ± z are all >= 0.
    auto row = [&](int i) {
        return std::array<float, 4>{vp.m[i], vp.m[4 + i], vp.m[8 + i], vp.m[12 + i]};
    };
    const auto w = row(3);
    for (int axis = 0; axis < 3; ++axis) {
        const auto r = row(axis);
        for (int side = 0; side < 2; ++side) {
            auto& p = planes_[axis * 2 + side];
            const float sign = side == 0 ? 1.0f : -1.0f;
            // The planes are left unnormalised; may_see compares two values scaled alike, so the
            // length of the normal cancels out.
            for (int k = 0; k < 4; ++k) p[k] = w[k] + sign * r[k];
        }
    }
}

bool Gl_frustum::may_see(const Bounds& b) const {
    for (const auto& p : planes_) {
        // The box's half size measured along the plane's normal. For plane (1, 0, 0, 1), a centre
        // at x = -3 and extent 1 give at = -2 and reach = 1, so the box is outside; a box near a
        // corner may still pass.
        const float reach = std::fabs(p[0]) * b.extents.x + std::fabs(p[1]) * b.extents.y +
                            std::fabs(p[2]) * b.extents.z;
        const float at = p[0] * b.center.x + p[1] * b.center.y + p[2] * b.center.z + p[3];
        if (at < -reach) return false;
    }
    return true;
}

Gl_instance make_instance(const Renderer& r) {
    Gl_instance out;
    const Mat4 model = world_matrix(r.transform());
    std::memcpy(out.model, model.data(), sizeof out.model);
    const auto normal = model.normal_matrix();
    std::memcpy(out.normal, normal.data(), sizeof out.normal);
    const Color c = r.color();
    out.color[0] = c.r;
    out.color[1] = c.g;
    out.color[2] = c.b;
    out.color[3] = c.a;
    return out;
}

void bind_instances(GLuint buffer, int first) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const GLsizei stride = sizeof(Gl_instance);
    // The first instance is reached by shifting every pointer: 29 floats make 116 bytes, so first
    // = 2 starts at byte 232.
    const std::size_t base = static_cast<std::size_t>(first) * sizeof(Gl_instance);
    auto attribute = [&](GLuint location, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offset));
        glVertexAttribDivisor(location, 1);
    };
    // A matrix attribute takes one location per column, hence 3 to 6 here and 7 to 9 below.
    for (GLuint c = 0; c < 4; ++c)
        attribute(3 + c, 4, offsetof(Gl_instance, model) + c * 4 * sizeof(float));
    for (GLuint c = 0; c < 3; ++c)
        attribute(7 + c, 3, offsetof(Gl_instance, normal) + c * 3 * sizeof(float));
    attribute(10, 4, offsetof(Gl_instance, color));
}

}  // namespace platform

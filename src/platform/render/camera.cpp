/*
 * Converts points between world, view and pixel space and builds the matching OpenGL matrices, all
 * from the camera's transform, its projection fields and the size held by the Screen subsystem.
 * Both point conversions pass through view space and through coordinates that run from -1 to 1
 * across the screen, so at depths away from zero each undoes the other up to rounding. Nothing is
 * cached here, so a change of transform, field or screen size shows in the next call.
 */
#include "platform/render/camera.h"

#include <cmath>

#include "platform/math/portable_math.h"
#include "platform/render/screen.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"

namespace platform {
namespace {

// Keeps a projection away from dividing by a zero depth; the sign is kept.
float safe_depth(float z) {
    constexpr float k_min = 1e-6f;
    // A depth of exactly 0 counts as in front and becomes 1e-6.
    if (std::fabs(z) >= k_min) return z;
    return z < 0 ? -k_min : k_min;
}

}  // namespace

Vec2 Camera::pixel_size() const {
    return engine().subsystem<Screen>().size();
}

float Camera::aspect() const {
    return engine().subsystem<Screen>().aspect();
}

Vec3 Camera::world_to_view(Vec3 world) const {
    const Transform& t = transform();
    return t.rotation().inverse() * (world - t.position());
}

Vec3 Camera::world_to_screen(Vec3 world) const {
    Vec3 v = world_to_view(world);
    Vec2 px = pixel_size();
    float half_h = 0, half_w = 0;
    if (projection == Projection::perspective) {
        float t = portable_tan(field_of_view * 0.5f * k_deg_to_rad);
        float d = safe_depth(v.z);
        half_h = t * d;
        half_w = half_h * aspect();
    } else {
        half_h = orthographic_size;
        half_w = orthographic_size * aspect();
    }
    // With orthographic_size 5 and aspect 2, half_w is 10, so v.x = 5 gives nx = 0.5 and lands at
    // 0.75 of the width.
    float nx = v.x / half_w;
    float ny = v.y / half_h;
    return {(nx + 1) * 0.5f * px.x, (ny + 1) * 0.5f * px.y, v.z};
}

Vec3 Camera::screen_to_world(Vec3 screen) const {
    Vec2 px = pixel_size();
    float nx = screen.x / px.x * 2 - 1;
    float ny = screen.y / px.y * 2 - 1;
    Vec3 v;
    if (projection == Projection::perspective) {
        float t = portable_tan(field_of_view * 0.5f * k_deg_to_rad);
        v = {nx * t * aspect() * screen.z, ny * t * screen.z, screen.z};
    } else {
        v = {nx * orthographic_size * aspect(), ny * orthographic_size, screen.z};
    }
    const Transform& tr = transform();
    return tr.position() + tr.rotation() * v;
}

Ray Camera::screen_point_to_ray(Vec2 screen) const {
    Vec3 near_point = screen_to_world({screen.x, screen.y, near_clip});
    // Perspective rays fan out from the camera's position, so near_clip must not be 0 there or the
    // difference has no direction; orthographic rays all run parallel to forward.
    Vec3 dir = projection == Projection::perspective
                   ? (near_point - transform().position()).normalized()
                   : transform().forward();
    return {near_point, dir};
}

std::array<float, 16> Camera::view_matrix() const {
    // Camera axes in world space; OpenGL's view looks down -z, ours along +z, so z flips.
    Quat q = transform().rotation();
    Vec3 r = q * Vec3::right();
    Vec3 u = q * Vec3::up();
    Vec3 b = q * Vec3{0, 0, -1};
    Vec3 p = transform().position();
    return {r.x, u.x, b.x, 0, r.y,        u.y,        b.y,        0,
            r.z, u.z, b.z, 0, -dot(r, p), -dot(u, p), -dot(b, p), 1};
}

std::array<float, 16> Camera::projection_matrix() const {
    const float n = near_clip, f = far_clip;
    std::array<float, 16> m{};
    if (projection == Projection::perspective) {
        float t = 1.0f / portable_tan(field_of_view * 0.5f * k_deg_to_rad);
        m[0] = t / aspect();
        m[5] = t;
        // These map z = -n to -1 and z = -f to 1 after the division by w = -z: with n = 1 and f =
        // 3, m[10] is -2 and m[14] is -3, so z = -3 gives 3 / 3.
        m[10] = (f + n) / (n - f);
        m[11] = -1;
        m[14] = 2 * f * n / (n - f);
    } else {
        m[0] = 1.0f / (orthographic_size * aspect());
        m[5] = 1.0f / orthographic_size;
        m[10] = 2 / (n - f);
        m[14] = (f + n) / (n - f);
        m[15] = 1;
    }
    return m;
}

Camera* Camera::main() {
    Engine* engine = Engine::current_or_null();
    if (!engine) return nullptr;
    std::vector<Camera*> cameras = engine->find_all_active<Camera>();
    for (Camera* c : cameras)
        if (c->object().compare_tag("MainCamera")) return c;
    return cameras.empty() ? nullptr : cameras.front();
}

Vec3 world_to_screen_point(const Camera* camera, Vec3 world) {
    return camera ? camera->world_to_screen(world) : world;
}

}  // namespace platform

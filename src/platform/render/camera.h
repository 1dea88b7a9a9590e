#pragma once
// A camera: where the scene is seen from, its projection onto the screen, and the conversions
// between world points and screen points. Screen points are in pixels with the origin at the
// bottom-left corner and y up; a screen point's z is the depth in front of the camera in world
// units. The camera looks along its transform's forward (+z) with its up (+y) as screen up.

#include <array>

#include "platform/math/ray.h"
#include "platform/math/vec.h"
#include "platform/scene/component.h"

namespace platform {

enum class Projection { perspective, orthographic };

class Camera : public Component {
public:
    Projection projection = Projection::perspective;
    // Vertical field of view in degrees (perspective).
    float field_of_view = 60;
    // Half the view's height in world units (orthographic).
    float orthographic_size = 5;
    float near_clip = 0.3f;
    float far_clip = 1000;
    // Cameras draw in ascending depth; the later one is on top.
    int depth = 0;
    Color background_color{0.19f, 0.30f, 0.47f, 1};
    // Draw a sky in place of the flat background: a gradient from a pale horizon up to a deeper
    // zenith and a hazy ground below the horizon, all made from the background colour; distant
    // objects fade into the horizon. False on construction.
    bool sky = false;

    // Viewport size in pixels: the screen's.
    Vec2 pixel_size() const;
    float aspect() const;

    // World point to screen point (x, y in pixels, z the depth in front of the camera; negative
    // behind it, where x and y are mirrored as the projection gives them).
    Vec3 world_to_screen(Vec3 world) const;
    // Screen point (x, y in pixels, z the depth) back to the world point.
    Vec3 screen_to_world(Vec3 screen) const;
    // The ray from the near plane through a screen point (pixels).
    Ray screen_point_to_ray(Vec2 screen) const;
    // World point in the camera's own axes (x right, y up, z forward), scale ignored.
    Vec3 world_to_view(Vec3 world) const;

    // Column-major 4x4 matrices in OpenGL conventions (view looks down -z, clip z in -1..1).
    std::array<float, 16> view_matrix() const;
    std::array<float, 16> projection_matrix() const;

    // The main camera of the current engine: the first active one tagged "MainCamera", else the
    // first active camera of any tag; null when there is none. Valid for this call only.
    static Camera* main();
};

// World point to screen point through `camera`; without a camera (a screen-overlay canvas) the
// world x and y are already pixels and are returned as they are, with z kept.
Vec3 world_to_screen_point(const Camera* camera, Vec3 world);

}  // namespace platform

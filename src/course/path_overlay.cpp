/*
 * Draws a path for debugging: a polyline sampled from the caller's point function, the mesh at the
 * current step, and a smaller copy at each end. Since the path arrives as a function, straight and
 * curved movements share this code.
 */
#include "course/path_overlay.h"

#include <vector>

using namespace platform;

namespace {

constexpr int k_segments = 20;
constexpr Color k_path_color{0, 1, 0, 1};
constexpr Color k_mesh_color{1, 1, 0, 1};
constexpr Color k_marker_color{0, 0.6f, 1, 1};

void Draw_mesh(Debug_draw& draw, const Mesh& mesh, Vec3 position, Quat rotation, Vec3 scale,
               Color color) {
    // Copied into a vector of int, the form handed to wire_mesh.
    const std::vector<int> indices(mesh.indices().begin(), mesh.indices().end());
    draw.wire_mesh(mesh.vertices(), indices, position, rotation, scale, color);
}

}  // namespace

void Draw_path_overlay(Debug_draw& draw, const std::function<Vec3(float)>& point, float step,
                       const Mesh& mesh, const Transform& moved, const Transform& own, Vec3 start,
                       Vec3 end) {
    Vec3 from = point(0);
    for (int i = 1; i <= k_segments; ++i) {
        // The cast avoids integer division: i = 5 gives 0.25, and the last i = 20 gives exactly 1,
        // so the polyline ends at the path's end.
        const Vec3 to = point(static_cast<float>(i) / k_segments);
        draw.line(from, to, k_path_color);
        from = to;
    }
    // Slightly enlarged, so the wireframe does not coincide with the surface of the moved object:
    // a scale of 1 becomes 1.001.
    Draw_mesh(draw, mesh, point(step), moved.rotation(),
              moved.local_scale() + Vec3{0.001f, 0.001f, 0.001f}, k_mesh_color);
    const Vec3 marker_scale = own.local_scale() * 0.8f;
    Draw_mesh(draw, mesh, start, own.rotation(), marker_scale, k_marker_color);
    Draw_mesh(draw, mesh, end, own.rotation(), marker_scale, k_marker_color);
}

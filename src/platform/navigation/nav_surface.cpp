/*
 * Turns a surface's shape into a flat list of world-space points, three per triangle, and marks
 * the navigation dirty when the surface changes. A navigation build calls world_triangles on
 * active, enabled surfaces and treats an empty list as failure, logging the error and leaving that
 * surface out. The enable and disable hooks only mark the mesh dirty, so several changes in a row
 * can share one rebuild.
 */
#include "platform/navigation/nav_surface.h"

#include <array>
#include <string>

#include "platform/navigation/navigation.h"
#include "platform/scene/scene_object.h"

namespace platform {
namespace {

// Corners of a box around the origin with half extents h, and its faces (two triangles each).
constexpr std::array<int, 36> k_box_indices = {
    0, 2, 1, 0, 3, 2,  // bottom (y-)
    4, 5, 6, 4, 6, 7,  // top (y+)
    0, 1, 5, 0, 5, 4,  // z-
    3, 7, 6, 3, 6, 2,  // z+
    0, 4, 7, 0, 7, 3,  // x-
    1, 2, 6, 1, 6, 5,  // x+
};

// Corners 0 to 3 go round the bottom and corner i + 4 lies directly above corner i; k_box_indices
// depends on this order. With c at the origin and h = (1, 1, 1), corner 2 is (1, -1, 1) and corner
// 6 is (1, 1, 1).
std::array<Vec3, 8> box_corners(Vec3 c, Vec3 h) {
    return {Vec3{c.x - h.x, c.y - h.y, c.z - h.z}, Vec3{c.x + h.x, c.y - h.y, c.z - h.z},
            Vec3{c.x + h.x, c.y - h.y, c.z + h.z}, Vec3{c.x - h.x, c.y - h.y, c.z + h.z},
            Vec3{c.x - h.x, c.y + h.y, c.z - h.z}, Vec3{c.x + h.x, c.y + h.y, c.z - h.z},
            Vec3{c.x + h.x, c.y + h.y, c.z + h.z}, Vec3{c.x - h.x, c.y + h.y, c.z + h.z}};
}

bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

std::vector<Vec3> Nav_surface::world_triangles(std::string* error) const {
    // Returns a fresh empty list, so points already gathered in `out` are dropped and a half-valid
    // mesh never reaches the build.
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return std::vector<Vec3>{};
    };
    const Transform& t = object().transform();
    std::vector<Vec3> out;
    switch (shape) {
        case Nav_shape::plane: {
            // Written as a negated "greater than" so that a NaN size is rejected too.
            if (!(size.x > 0 && size.z > 0) || !finite(center))
                return fail("plane size must be positive along x and z");
            float hx = size.x * 0.5f, hz = size.z * 0.5f;
            Vec3 c = center;
            Vec3 p[4] = {{c.x - hx, c.y, c.z - hz},
                         {c.x - hx, c.y, c.z + hz},
                         {c.x + hx, c.y, c.z + hz},
                         {c.x + hx, c.y, c.z - hz}};
            // Two triangles sharing the diagonal 0-2, wound so that their local normals point up
            // y.
            for (int i : {0, 1, 2, 0, 2, 3}) out.push_back(t.transform_point(p[i]));
            break;
        }
        case Nav_shape::box: {
            if (!(size.x > 0 && size.y > 0 && size.z > 0) || !finite(center))
                return fail("box size must be positive along every axis");
            auto corners = box_corners(center, size * 0.5f);
            for (int i : k_box_indices)
                out.push_back(t.transform_point(corners[static_cast<size_t>(i)]));
            break;
        }
        case Nav_shape::mesh: {
            if (indices.empty()) return fail("mesh has no triangles");
            if (indices.size() % 3 != 0)
                return fail("mesh has " + std::to_string(indices.size()) +
                            " indices, which is not a whole number of triangles");
            for (size_t i = 0; i < indices.size(); ++i) {
                int v = indices[i];
                if (v < 0 || static_cast<size_t>(v) >= vertices.size())
                    return fail("mesh index " + std::to_string(v) + " at position " +
                                std::to_string(i) + " is outside its " +
                                std::to_string(vertices.size()) + " vertices");
                // Only vertices that an index uses are checked; an unused one may hold anything.
                if (!finite(vertices[static_cast<size_t>(v)]))
                    return fail("mesh vertex " + std::to_string(v) + " is not a finite point");
                out.push_back(t.transform_point(vertices[static_cast<size_t>(v)]));
            }
            break;
        }
    }
    return out;
}

void Nav_surface::mark_changed() {
    // Without a Navigation subsystem there is nothing to mark, so the call does nothing.
    if (auto* nav = engine().find_subsystem<Navigation>()) nav->mark_dirty();
}

void Nav_surface::on_enable() {
    engine().subsystem<Navigation>().mark_dirty();
}

void Nav_surface::on_disable() {
    mark_changed();
}

}  // namespace platform

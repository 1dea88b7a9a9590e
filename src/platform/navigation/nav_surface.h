#pragma once
// Geometry of its object that goes into the navigation mesh: walkable ground, or a solid
// obstacle that the mesh leaves out.

#include <vector>

#include "platform/scene/component.h"

namespace platform {

enum class Nav_shape {
    plane,  // a rectangle of size.x by size.z in the object's local xz plane, around `center`
    box,    // a box of `size` around `center`
    mesh,   // the triangles `indices` over `vertices`, in local coordinates
};

class Nav_surface : public Component {
  public:
    Nav_shape shape = Nav_shape::plane;
    // Local centre of a plane or box; meshes ignore it.
    Vec3 center{};
    // Full extents of a box, or of a plane along x and z (y is ignored), in local units.
    Vec3 size{10, 1, 10};
    // Mesh triangles: three indices per triangle into `vertices`; either winding.
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    // False: walkable ground (triangles within the agents' slope limit; steeper ones are walls).
    // True: a solid obstacle. Nothing on top of it or under it is walkable, the ground inside its
    // footprint (the outline of a box, the convex hull of a mesh, seen from above) is cut out
    // from its base down to a step below it, and agents keep their radius away from it.
    bool obstacle = false;

    // The world-space triangles of the surface (three points each), placed by the object's world
    // pose and scale. Empty, with `error` set, when the mesh data is broken.
    std::vector<Vec3> world_triangles(std::string* error = nullptr) const;

    // Tells the navigation to rebuild before its next query. Needed after moving the object or
    // changing a field while the surface is enabled; enabling, disabling and removing a surface
    // are noticed by themselves.
    void mark_changed();

    void on_enable() override;
    void on_disable() override;
};

}  // namespace platform

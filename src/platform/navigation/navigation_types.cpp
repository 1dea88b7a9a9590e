/*
 * Ties text names to the navigation enum and to the members of two components through chained
 * calls on the registry passed in, each field with a description beside it. No state is kept here,
 * and Nav_shape's names go in ahead of Nav_surface, whose shape field is described by them.
 */
#include "platform/navigation/navigation_types.h"

#include "platform/navigation/nav_agent.h"
#include "platform/navigation/nav_surface.h"
#include "platform/scene/type_registry.h"

namespace platform {

void register_navigation_types(Type_registry& registry) {
    // Each name is paired with its enumerator, not a literal number, so reordering Nav_shape
    // cannot move a name to another shape.
    registry.add_enum<Nav_shape>({{"plane", int(Nav_shape::plane)},
                                  {"box", int(Nav_shape::box)},
                                  {"mesh", int(Nav_shape::mesh)}},
                                 "Nav_shape");
    // Scene files use the quoted names, so a member can be renamed freely while its string stays.
    // Size counts full extents: a box with centre x 1 and size x 4 spans -1 to 3. A mesh quad of
    // four vertices takes six indices, such as 0 1 2 and 0 2 3.
    registry.add<Nav_surface>("Nav_surface")
        .about("Geometry of its object that goes into the navigation mesh")
        .field("shape", &Nav_surface::shape, "plane, box or mesh")
        .field("center", &Nav_surface::center, "local centre of a plane or box; meshes ignore it")
        .field("size", &Nav_surface::size,
               "full extents of a box, or of a plane along x and z, in local units")
        .field("vertices", &Nav_surface::vertices, "mesh corners in local units")
        .field("indices", &Nav_surface::indices,
               "mesh triangles: three indices into vertices per triangle, either winding")
        .field("obstacle", &Nav_surface::obstacle,
               "false: walkable ground (steep triangles are walls); true: a solid obstacle cut out "
               "of the mesh");
    // The destination is state of play, not scene data: agents start without one.
    registry.add<Nav_agent>("Nav_agent")
        .about(
            "Walks its object over the navigation mesh toward a destination, at its speed, every "
            "frame")
        .field("speed", &Nav_agent::speed,
               "walking speed along the path, in world units per second of scaled game time")
        .field("is_stopped", &Nav_agent::is_stopped,
               "stand still where it is, keeping destination and path")
        .field("angular_speed", &Nav_agent::angular_speed,
               "how fast the heading turns toward the direction of travel, in degrees per second; "
               "0 leaves the rotation alone")
        .field(
            "replan_distance", &Nav_agent::replan_distance,
            "a destination within this distance (world units) of the planned one keeps the path");
}

}  // namespace platform

/*
 * Ties the strings used for the navigation components to enum values and member pointers in the
 * registry it is handed. It keeps no state of its own.
 */
#include "platform/navigation/navigation_types.h"

#include "platform/navigation/nav_agent.h"
#include "platform/navigation/nav_surface.h"
#include "platform/scene/type_registry.h"

namespace platform {

void register_navigation_types(Type_registry& registry) {
    // The enumerators are listed by hand, so one added to Nav_shape has no name here until it gets
    // its own entry.
    registry.add_enum<Nav_shape>({{"plane", int(Nav_shape::plane)},
                                  {"box", int(Nav_shape::box)},
                                  {"mesh", int(Nav_shape::mesh)}},
                                 "Nav_shape");
    // The names are literals independent of the member pointers: renaming a C++ member leaves the
    // registered name as it was.
    registry.add<Nav_surface>("Nav_surface")
        .field("shape", &Nav_surface::shape)
        .field("center", &Nav_surface::center)
        .field("size", &Nav_surface::size)
        .field("vertices", &Nav_surface::vertices)
        .field("indices", &Nav_surface::indices)
        .field("obstacle", &Nav_surface::obstacle);
    // The destination is state of play, not scene data: agents start without one.
    registry.add<Nav_agent>("Nav_agent")
        .field("speed", &Nav_agent::speed)
        .field("is_stopped", &Nav_agent::is_stopped)
        .field("angular_speed", &Nav_agent::angular_speed)
        .field("replan_distance", &Nav_agent::replan_distance);
}

}  // namespace platform

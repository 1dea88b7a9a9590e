#pragma once
// Scene-file names and fields of the navigation components.

namespace platform {

class Type_registry;

// Registers "Nav_surface" and "Nav_agent" with their fields, and the Nav_shape names.
void register_navigation_types(Type_registry& registry);

}  // namespace platform

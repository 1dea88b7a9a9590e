#pragma once
// Registers the physics components and their fields with the scene files' type registry.

namespace platform {

class Type_registry;

void register_physics_types(Type_registry& registry);

}  // namespace platform

#pragma once
// Registers the moving obstacles with the scene files' type registry.

namespace platform {
class Type_registry;
}

void register_moving_objects_types(platform::Type_registry& registry);

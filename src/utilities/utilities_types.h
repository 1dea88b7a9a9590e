#pragma once
// Registers the scene utilities' behaviour types with the scene files' type registry.

namespace platform {
class Type_registry;
}

void register_utilities_types(platform::Type_registry& registry);

#pragma once
// Registers the debug overlay and post effect behaviours with the scene files' type registry.

namespace platform {
class Type_registry;
}

void register_render_utilities_types(platform::Type_registry& registry);

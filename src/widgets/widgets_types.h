#pragma once
// Registers the interface widgets' and the credits' behaviour types with the scene files' type
// registry.

namespace platform {
class Type_registry;
}

void register_widgets_types(platform::Type_registry& registry);

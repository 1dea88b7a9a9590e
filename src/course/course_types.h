#pragma once
// Registers the course objects' behaviour types with the scene files' type registry.

namespace platform {
class Type_registry;
}

void register_course_types(platform::Type_registry& registry);

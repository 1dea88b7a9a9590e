#pragma once
// The one place above all the platform's rooms that knows every one of them: each room registers
// its own components, and this calls them in turn.

#include "platform/scene/type_registry.h"

namespace platform {

// Registers the platform's own components (bodies, colliders, widgets, cameras, audio, ...).
void register_platform_types(Type_registry& registry);

}  // namespace platform

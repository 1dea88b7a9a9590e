#pragma once
// Scene-data registration of renderers and lights.

#include "platform/scene/type_registry.h"

namespace platform {

// Registers Renderer and Light with their fields, and the Primitive names.
void register_render_types(Type_registry& registry);

}  // namespace platform

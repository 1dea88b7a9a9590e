#pragma once
// Scene-data registration of animation controllers.

#include "platform/scene/type_registry.h"

namespace platform {

// Registers Animator with its fields.
void register_animation_types(Type_registry& registry);

}  // namespace platform

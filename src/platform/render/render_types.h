#pragma once
// Scene-data registration of renderers, animation controllers and particle effects.

#include "platform/scene/type_registry.h"

namespace platform {

// Registers Renderer, Light, Animator and Particle_effect with their fields, and the Primitive
// names.
void register_render_types(Type_registry& registry);

}  // namespace platform

#pragma once
// Scene-data registration of particle effects.

#include "platform/scene/type_registry.h"

namespace platform {

// Registers Particle_effect with its fields and methods.
void register_particle_types(Type_registry& registry);

}  // namespace platform

#pragma once
// Registers the scene-flow behaviours and enumerations with the scene loader.

namespace platform {
class Type_registry;
}

void register_scenes_types(platform::Type_registry& registry);

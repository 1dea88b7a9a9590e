#pragma once
// Registers the game-state folder's behaviours and enumerations with the scene loader.

namespace platform {
class Type_registry;
}

void register_core_types(platform::Type_registry& registry);

#pragma once
// Registers the in-game interface's and results panel's behaviours with the scene loader.

namespace platform {
class Type_registry;
}

void register_hud_types(platform::Type_registry& registry);

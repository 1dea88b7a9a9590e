#pragma once
// Registers the settings folder's behaviours and enumerations with the scene loader.

namespace platform {
class Type_registry;
}

void register_settings_types(platform::Type_registry& registry);

#pragma once
// Registers the localized-text folder's behaviours with the scene loader.

namespace platform {
class Type_registry;
}

void register_localization_types(platform::Type_registry& registry);

#pragma once
// Registers the slow-motion listeners and the time-scale buttons with the scene loader.

namespace platform {
class Type_registry;
}

void register_time_types(platform::Type_registry& registry);

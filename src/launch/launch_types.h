#pragma once
// Registers the launch folder's behaviours and enumeration with the scene loader.

namespace platform {
class Type_registry;
}

void register_launch_types(platform::Type_registry& registry);

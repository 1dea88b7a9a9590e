#pragma once
// Scene-data registration of the enemy AI, its animation state behaviour, and the weapons.

#include "platform/scene/type_registry.h"

void register_combat_types(platform::Type_registry& registry);

#pragma once
// Scene-data registration of the characters and combat behaviours.

#include "platform/scene/type_registry.h"

void register_characters_types(platform::Type_registry& registry);

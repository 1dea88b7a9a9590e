#pragma once
// The one place that registers every game behaviour type with the scene loader.

#include "platform/scene/type_registry.h"

// Registers the behaviour types and enumerations of every game folder; each adds its lines.
void register_game_types(platform::Type_registry& registry);

// The platform's and the game's types together, made once on first use (from any thread) and
// never changed afterwards.
const platform::Type_registry& game_registry();

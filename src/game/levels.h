#pragma once
// The levels of a build: the scenes that hold a game state and a cannon, the ones a run plays.

#include <string>
#include <vector>

#include "platform/scene/engine.h"
#include "platform/scene/scene_manager.h"

struct Build_level {
    std::string name;
    int build_index = 0;
};

// True when the loaded scenes hold an active game state and cannon.
bool is_level_loaded(platform::Engine& engine);

// Loads each scene of the build in turn and keeps the levels, in build order; no scene is
// loaded afterwards. The names of scenes that would not load go to `unloadable` (may be null).
std::vector<Build_level> levels_of_build(platform::Engine& engine, platform::Scene_manager& scenes,
                                         std::vector<std::string>* unloadable = nullptr);

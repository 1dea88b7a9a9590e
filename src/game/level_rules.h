#pragma once
// What a level scene must hold for a run to be played: the game state marks a scene as a level;
// it then needs the cannon and the figure the cannon fires, ground under the figure's start, a
// finish ahead of the cannon on the course (+z) and the in-game interface. `--validate` and the
// editor's save ask the same rules (the registry hands them to the platform).

#include <string>

#include "platform/scene/level_check.h"

namespace platform {
class Scene;
}

// The rules for `scene`, built and not started; `file` names the scene's file in the problems.
platform::Level_check check_level(const platform::Scene& scene, const std::string& file);

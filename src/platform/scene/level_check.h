#pragma once
// A check of a built scene by rules the game knows (what a playable level holds): whether the
// scene is one the rules apply to, and what it lacks, each problem naming the object path.

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/load_error.h"

namespace platform {

class Scene;

struct Level_check {
    bool is_level = false;
    std::vector<Load_error> problems;  // empty when the level would play
};

// Checks `scene` (built, not started); `file` names its file in the problems.
using Level_rules = std::function<Level_check(const Scene& scene, const std::string& file)>;

}  // namespace platform

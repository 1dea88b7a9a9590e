#pragma once
// The level part of --validate: every level of the build (a scene the game's level rules call a
// level) is built, not started, and checked by those rules; with --play each is also played by
// the autoplay at a spread of aims and seeds, with and without steering and at upgrade level 1,
// until a run is won. A level whose run never ends, or that no try wins, is an error.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "commands/app_commands.h"

namespace platform {

// One run of the play check.
struct Level_try {
    std::uint64_t seed = 1;
    float aim = 0;
    bool steer = false;
};
// The runs the play check tries until one wins, in this order: seeds 1 to 3, and for each the
// aims from the middle outward in tenths (0, 0.1, -0.1, ... 1, -1), each without and with
// steering.
const std::vector<Level_try>& level_play_tries();

struct Level_validation {
    size_t errors = 0;
    size_t levels = 0;  // scenes the rules called levels
    size_t played = 0;  // levels won by some aim
};

// Checks `scenes` (names of the build whose files read without errors), printing each problem
// to `err` as "error: ..." with the scene's file and the object path. `autoplay` plays the runs
// when `play` is set (it must then be given). Nothing of the user's data is read or written:
// each build and run has a store of its own in memory.
Level_validation validate_levels(const Type_registry& registry, const Asset_paths& assets,
                                 const std::vector<std::string>& scenes, bool play,
                                 const Autoplay_driver& autoplay, std::ostream& err);

}  // namespace platform

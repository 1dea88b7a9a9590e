#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "game/game_types.h"
#include "platform/app/app_commands.h"

namespace app_test {

// What `ragshot` with the given arguments exited with and printed.
struct Outcome {
    int code;
    std::string out, err;
};

// Runs the command line in this process with the game's types, as the ragshot program does.
inline Outcome ragshot(std::vector<std::string> args) {
    std::ostringstream out, err;
    int code = platform::run_app(args, game_registry(), out, err);
    return {code, out.str(), err.str()};
}

}  // namespace app_test

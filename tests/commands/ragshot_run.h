#pragma once

#include <string>
#include <vector>

#include "game/game_types.h"
#include "commands/app_commands.h"
#include "support/command_outcome.h"

namespace app_test {

using Outcome = test_support::Command_outcome;

// Runs the command line in this process with the game's types, as the ragshot program does.
inline Outcome ragshot(std::vector<std::string> args) {
    return test_support::capture_command([&](std::ostream& out, std::ostream& err) {
        return platform::run_app(args, game_registry(), out, err);
    });
}

}  // namespace app_test

// ragshot: the game.

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "game/autoplay.h"
#include "game/game_types.h"
#include "game/new_level.h"
#include "commands/app_commands.h"

int main(int argc, char** argv) {
    // A write past a file-size limit (a quota) then fails with EFBIG, which the store reports
    // and retries, instead of ending the game with no word.
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> args(argv + 1, argv + argc);
    return platform::run_app(args, game_registry(), std::cout, std::cerr, autoplay_driver,
                              write_new_level);
}

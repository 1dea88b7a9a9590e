// ragshot: the game.

#include <iostream>
#include <string>
#include <vector>

#include "game/autoplay.h"
#include "game/game_types.h"
#include "game/new_level.h"
#include "platform/app/app_commands.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return platform::run_app(args, game_registry(), std::cout, std::cerr, autoplay_driver,
                              write_new_level);
}

// ragshot: the game. Until the window exists it runs the commands that need none.

#include <iostream>
#include <string>
#include <vector>

#include "game/game_types.h"
#include "platform/app/app_commands.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return platform::run_app(args, game_registry(), std::cout, std::cerr);
}

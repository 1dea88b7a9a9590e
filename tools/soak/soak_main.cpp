// ragshot-soak: many headless runs in one engine, with invariants checked after each.

#include <iostream>
#include <string>
#include <vector>

#include "game/game_types.h"
#include "soak/soak_app.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return soak::run_soak(args, game_registry(), std::cout, std::cerr);
}

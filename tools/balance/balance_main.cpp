// ragshot-balance: the level balance simulator.

#include <iostream>
#include <string>
#include <vector>

#include "balance/balance_app.h"
#include "game/game_types.h"

int main(int argc, char** argv) {
    // Starts at argv + 1 because run_balance expects the arguments without the program name.
    std::vector<std::string> args(argv + 1, argv + argc);
    return balance::run_balance(args, game_registry(), std::cout, std::cerr);
}

// ragshot-pose-hash: takes the game's command line (--headless --scene S --autoplay ... or
// --replay FILE), plays the run as the game does and prints, after the game's own output, a line
// "pose_hash 0x..." with the hash of every body's pose and velocities at its end.

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "game/autoplay.h"
#include "game/game_types.h"
#include "commands/app_commands.h"
#include "platform/physics/physics_world.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::uint64_t hash = 0;
    bool hashed = false;
    auto hashing = [&](platform::Engine& engine, const platform::App_options& options,
                       std::ostream& out, std::ostream& err) {
        const int code = autoplay_driver(engine, options, out, err);
        hash = engine.subsystem<platform::Physics_world>().pose_hash();
        hashed = true;
        return code;
    };
    const int code = platform::run_app(args, game_registry(), std::cout, std::cerr, hashing);
    if (hashed) std::printf("pose_hash 0x%016" PRIx64 "\n", hash);
    return code;
}

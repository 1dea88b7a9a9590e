#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "game/autoplay.h"
#include "game/game_types.h"
#include "commands/app_commands.h"
#include "platform/physics/physics_world.h"
#include "support/command_outcome.h"
#include "support/temp_dir.h"

// Stored results of fixed runs, so that a build, compiler, machine or library that plays the
// simulation differently is seen, and not only a second run of the same binary. A change to the
// physics or its order of work, the figure, the cannon and its aim, the steering, the scoring, the
// results panel's tally, or Level_1 and the templates it uses changes them too: then check that
// the new play is intended and store the new values.

namespace {

// The figures line of the Level_1 run of seed 1 aimed at 0, from a new game's store (saved
// progress changes a run). The course, the cannon (its one-second sweep, Level_1's power bonus)
// and the physics change it, and so does the tally (its bonus is the sum of what each hit was
// credited, its last count one frame per step; it waits for the end canvas's heading) and the
// finish's slow beat. The new value is printed by
//   build/app/ragshot --headless --scene Level_1 --autoplay --seed 1 --data-dir "$(mktemp -d)"
constexpr const char* k_level_1_seed_1_figures =
    R"({"scene":"Level_1","outcome":"win","distance":299,"distance_money":299,"collision_money":20,)"
    R"("bonus":34,"total":353,"money":354,"super_shot":true,"frames":943,"seconds":14.804})";

// The hash of every body's pose and velocities at the end of the steered Level_1 run of seed 4
// aimed at 0.3. The failing test prints the new value:
//   ctest --test-dir build -R Determinism --output-on-failure
constexpr std::uint64_t k_level_1_seed_4_pose_hash = 0x83aaca6a1e83b942;

struct Pinned_run {
    test_support::Command_outcome outcome;
    std::uint64_t pose_hash = 0;
};

Pinned_run play_level_1(std::vector<std::string> extra) {
    test_support::Temp_dir dir;
    std::vector<std::string> args{"--headless", "--scene", "Level_1", "--autoplay",
                                  "--data-dir", dir.path().string()};
    args.insert(args.end(), extra.begin(), extra.end());
    Pinned_run run;
    auto hashing = [&run](platform::Engine& engine, const platform::App_options& options,
                          std::ostream& out, std::ostream& err) {
        const int code = autoplay_driver(engine, options, out, err);
        run.pose_hash = engine.subsystem<platform::Physics_world>().pose_hash();
        return code;
    };
    run.outcome = test_support::capture_command([&](std::ostream& out, std::ostream& err) {
        return platform::run_app(args, game_registry(), out, err, hashing);
    });
    return run;
}

std::string hex(std::uint64_t v) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%016" PRIx64, v);
    return text;
}

TEST(Determinism, TheFiguresLineOfAFixedSeedIsTheStoredOne) {
    Pinned_run run = play_level_1({"--seed", "1"});
    ASSERT_EQ(run.outcome.code, 0) << run.outcome.err;
    EXPECT_EQ(run.outcome.out, std::string(k_level_1_seed_1_figures) + "\n");
}

TEST(Determinism, ThePosesAtTheEndOfAFixedRunHashToTheStoredValue) {
    Pinned_run run = play_level_1({"--seed", "4", "--aim", "0.3", "--steer"});
    ASSERT_EQ(run.outcome.code, 0) << run.outcome.err;
    EXPECT_EQ(hex(run.pose_hash), hex(k_level_1_seed_4_pose_hash)) << run.outcome.out;
}

}  // namespace

#pragma once
// Playing many headless autoplay runs of one level: what the level is (its number and upgrade
// prices, read from the scene), how each run is set up from its index alone, and playing the runs
// on several threads, one engine per thread.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "game/autoplay.h"
#include "platform/assets/asset_paths.h"

namespace platform {
class Type_registry;
}

namespace balance {

// What the level's upgrade button for one parameter charges.
struct Upgrade_price {
    // The level bought from, and what the scene's button charges for the next level there.
    int from_level = 1;
    int charge = 0;
    // False when the scene has no button for the parameter (the button's defaults were used).
    bool button_in_scene = false;
};

struct Level_info {
    std::string scene;
    int build_index = -1;
    // The game state's Index_lvl: the level number of the saved per-level values.
    int index_lvl = 1;
    Upgrade_price next_power;
    Upgrade_price next_money;
};

struct Level_read {
    std::optional<Level_info> level;
    // Without a level: 2 when the scene is not in the build or is no level, 1 when the build
    // list or the scene's files are broken.
    int exit_code = 0;
};

// Reads the level from the assets and presses its upgrade buttons (in a throwaway store) to learn
// what the next power and money levels cost from `power_lvl` and `money_lvl`. Without a level,
// `err` says why.
Level_read read_level(const platform::Type_registry& registry, const platform::Asset_paths& assets,
                      const std::string& scene, int power_lvl, int money_lvl, std::ostream& err);

// How one run is played; a function of the base seed and the run's index only.
struct Run_setup {
    long long index = 0;
    // The engine's seed, 0..2^31-1, so that `ragshot --headless --autoplay --seed` repeats it.
    int seed = 1;
    // The indicator value to fire at, uniform in -1..1.
    float aim = 0;
    bool steer = false;
};

struct Batch_settings {
    long long runs = 1000;
    int power_lvl = 1;
    int money_lvl = 1;
    // The saved global super-shot level every run starts from (1 in a new game: window 0.34).
    int super_shot_lvl = 1;
    // Share of the runs that steer toward the course centre, 0..1.
    double steer_share = 0;
    std::uint64_t seed = 1;
    // 0: one per core.
    int threads = 0;
};

Run_setup setup_of_run(const Batch_settings& batch, long long index);

struct Run_result {
    Run_setup setup;
    // Outcome "error" when the scene failed to load for this run (logged).
    Run_figures figures;
    // The level's money after the run minus before it: what the run paid.
    int money_earned = 0;
};

// Plays one run in a fresh in-memory store holding the batch's upgrade and super-shot levels; uses the calling
// thread's engine slot, so one run per thread at a time.
Run_result play_run(const platform::Type_registry& registry, const platform::Asset_paths& assets,
                    const Level_info& level, const Batch_settings& batch, const Run_setup& setup);

// Every run of the batch, in index order whatever the thread count.
std::vector<Run_result> play_runs(const platform::Type_registry& registry,
                                  const platform::Asset_paths& assets, const Level_info& level,
                                  const Batch_settings& batch);

// The thread count that `batch.threads` stands for.
int thread_count(const Batch_settings& batch);

}  // namespace balance

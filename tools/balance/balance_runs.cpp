/*
 * Turns a level name into prices and a batch of settings into played runs. A caller first gets a
 * `Level_info` from `read_level`, which loads the scene once and presses its upgrade buttons, then
 * hands it to `play_runs`. There the workers draw run indices from a shared counter, derive each
 * run's setup from its index and play it with `play_run`. Reading a level and playing a run each
 * build their own engine over a temporary store, so the results vector and the counter are the
 * only things the workers write in common.
 */
#include "balance/balance_runs.h"

#include <algorithm>
#include <atomic>
#include <ostream>
#include <thread>

#include "core/game_administrator.h"
#include "core/save_storehold.h"
#include "core/upgrade_button.h"
#include "launch/cannon.h"
#include "platform/app/analytics.h"
#include "commands/app_commands.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/settings_store.h"

namespace balance {

namespace {

// Makes a fresh in-memory store and no analytics current on this thread while it lives: runs
// keep nothing and see nothing of each other.
class Scratch_user_data {
public:
    Scratch_user_data() {
        // Each setter hands back what was current before, which the destructor needs to put things
        // back.
        previous_store_ = platform::set_current_settings(&store_);
        previous_analytics_ = platform::set_current_analytics(nullptr);
    }
    ~Scratch_user_data() {
        // Runs before `store_` is destroyed, so the current settings pointer is moved off the
        // store while it still exists.
        platform::set_current_analytics(previous_analytics_);
        platform::set_current_settings(previous_store_);
    }
    // A copy would restore the previous pointers a second time, and its own store would not be the
    // installed one.
    Scratch_user_data(const Scratch_user_data&) = delete;
    Scratch_user_data& operator=(const Scratch_user_data&) = delete;

private:
    platform::Settings_store store_;
    platform::Settings_store* previous_store_ = nullptr;
    platform::Analytics* previous_analytics_ = nullptr;
};

// Every step here can be undone, so different inputs give different outputs.
std::uint64_t splitmix64(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// Uniform in [0, 1) from the top 24 bits, exact in single precision.
float unit_float(std::uint64_t bits) {
    // The shift leaves 0 to 16777215, so the greatest result is 16777215/16777216, just under 1;
    // with only the top bit set it is 0.5.
    return static_cast<float>(bits >> 40) * (1.0f / 16777216.0f);
}

// What the scene's first button for `parameter` charges for one level from `from_level`, found
// by pressing it with plenty of money. A scene without such a button gets the button's defaults.
Upgrade_price price_of(platform::Engine& engine, Game_administrator& game,
                       Type_parameter_value_int parameter, int index_lvl, int from_level) {
    Upgrade_price price;
    price.from_level = from_level;
    Upgrade_button* button = nullptr;
    for (const auto& scene : engine.scenes())
        for (const auto& object : scene->objects())
            for (Upgrade_button* b : object->get_components<Upgrade_button>())
                if (!button && b->Type_parameter == parameter) button = b;
    // Recorded before the fallback below fills in `button`, after which the two cases would look
    // alike.
    price.button_in_scene = button != nullptr;
    if (!button) {
        button = &engine.create_object("Balance_default_button").add_component<Upgrade_button>();
        button->Type_parameter = parameter;
    }
    constexpr std::int32_t k_plenty = 1'000'000'000;
    // Replaces the button's own level values, so that the charge is for the level asked about.
    button->Index_lvl = index_lvl;
    button->Lvl = from_level;
    game.Money = k_plenty;
    button->Pressing();
    // The price is whatever the press took away: if 999,999,950 is left, the charge is 50. Money
    // is set afresh on each call, so an earlier purchase doesn't affect the next price.
    price.charge = k_plenty - game.Money;
    return price;
}

}  // namespace

Level_read read_level(const platform::Type_registry& registry, const platform::Asset_paths& assets,
                      const std::string& scene, int power_lvl, int money_lvl, std::ostream& err) {
    // Declared ahead of the engine so that it is destroyed after it: the engine starts and shuts
    // down with the temporary store current.
    Scratch_user_data user_data;
    platform::Engine engine;
    auto& scenes = engine.subsystem<platform::Scene_manager>();
    if (!scenes.configure(registry, assets).empty()) {
        err << "ragshot-balance: the build list " << assets.build_file().string()
            << " is broken (see the errors above)\n";
        return {std::nullopt, platform::k_exit_failure};
    }
    Level_info level;
    level.scene = scene;
    level.build_index = scenes.build_list().index_of(scene);
    if (level.build_index < 0) {
        err << "ragshot-balance: --level " << scene << ": no such scene in the build list "
            << assets.build_file().string() << " (it has:";
        for (const std::string& name : scenes.build_list().names()) err << " " << name;
        err << ")\n";
        return {std::nullopt, platform::k_exit_usage};
    }
    if (!scenes.load_scene_now(level.build_index)) {
        err << "ragshot-balance: scene '" << scene
            << "' could not be loaded (see the errors above)\n";
        return {std::nullopt, platform::k_exit_failure};
    }
    Game_administrator* game = engine.find_active<Game_administrator>();
    // When both are absent, the message names only `Game_administrator`.
    if (!game || !engine.find_active<Cannon>()) {
        err << "ragshot-balance: --level " << scene << ": not a level (it has no active "
            << (game ? "Cannon" : "Game_administrator") << ")\n";
        return {std::nullopt, platform::k_exit_usage};
    }
    level.index_lvl = game->Index_lvl;
    level.next_power =
        price_of(engine, *game, Type_parameter_value_int::Power_lvl, level.index_lvl, power_lvl);
    level.next_money =
        price_of(engine, *game, Type_parameter_value_int::Money_lvl, level.index_lvl, money_lvl);
    return {std::move(level), platform::k_exit_ok};
}

Run_setup setup_of_run(const Batch_settings& batch, long long index) {
    // The batch seed is hashed before the index is mixed in. With a plain XOR, seed 1 with index 2
    // and seed 2 with index 1 would both give 3 and so the same run.
    const std::uint64_t base = splitmix64(batch.seed) ^ static_cast<std::uint64_t>(index);
    Run_setup s;
    s.index = index;
    // Keeping 31 bits makes the value fit a non-negative `int`.
    s.seed = static_cast<int>(splitmix64(base) & 0x7fffffffull);
    // Stretches [0, 1) to [-1, 1): a draw of 0.25 becomes -0.5, and 1 itself is not reached.
    s.aim = unit_float(splitmix64(base + 1)) * 2.0f - 1.0f;
    // The draw is below 1 and the comparison is strict, so a share of 0 steers no run and a share
    // of 1 steers every run.
    s.steer = static_cast<double>(unit_float(splitmix64(base + 2))) < batch.steer_share;
    return s;
}

Run_result play_run(const platform::Type_registry& registry, const platform::Asset_paths& assets,
                    const Level_info& level, const Batch_settings& batch, const Run_setup& setup) {
    Scratch_user_data user_data;
    using P = Type_parameter_value_int;
    // Saved before the scene loads, so that anything reading the levels during loading finds the
    // batch's values.
    Save_Storehold::Save_parameter(P::Power_lvl, level.index_lvl, batch.power_lvl);
    Save_Storehold::Save_parameter(P::Money_lvl, level.index_lvl, batch.money_lvl);
    Save_Storehold::Save_parameter(P::Super_shot_range_lvl, batch.super_shot_lvl);
    // Taken as the baseline so that money present at the start isn't counted as earned.
    const int money_before = Save_Storehold::Know_parameter(P::Money_value, level.index_lvl);

    // The same steps as `ragshot --headless --autoplay`, so that its --seed and --aim repeat a run.
    platform::Engine engine;
    // Seeded before loading, so that random draws made while the scene loads repeat too.
    engine.random().set_seed(static_cast<std::uint64_t>(setup.seed));
    auto& scenes = engine.subsystem<platform::Scene_manager>();
    Run_result result;
    result.setup = setup;
    // A failed configuration skips the load. The error result keeps its setup, and its
    // `money_earned` stays 0.
    if (!scenes.configure(registry, assets).empty() || !scenes.load_scene_now(level.build_index)) {
        result.figures.scene = level.scene;
        result.figures.outcome = "error";
        return result;
    }
    Autoplay_settings settings;
    settings.aim = setup.aim;
    settings.steer = setup.steer;
    Autoplay player(engine, settings);
    // A fixed step keeps the simulated time per frame independent of how fast the machine runs.
    constexpr float k_frame = 1.0f / 60.0f;
    while (!player.done()) {
        player.before_frame();
        engine.step_frame(k_frame);
    }
    result.figures = player.figures();
    result.money_earned = result.figures.money - money_before;
    return result;
}

int thread_count(const Batch_settings& batch) {
    if (batch.threads > 0) return batch.threads;
    // `hardware_concurrency` may return 0 when the count is unknown; the result is then 1.
    return std::max(1u, std::thread::hardware_concurrency());
}

std::vector<Run_result> play_runs(const platform::Type_registry& registry,
                                  const platform::Asset_paths& assets, const Level_info& level,
                                  const Batch_settings& batch) {
    // Sized in full up front: the workers write to separate elements, and the vector never
    // reallocates under them.
    std::vector<Run_result> results(static_cast<size_t>(batch.runs));
    std::atomic<long long> next{0};
    auto work = [&] {
        // Each increment hands out an index once. With 3 runs and 2 workers, 0, 1 and 2 are
        // played, then 3 and 4 tell the workers to stop.
        for (long long i = next++; i < batch.runs; i = next++)
            results[static_cast<size_t>(i)] =
                play_run(registry, assets, level, batch, setup_of_run(batch, i));
    };
    // No more threads than runs: 8 threads for 3 runs become 3. The calling thread is one of them,
    // hence the loop from 1.
    const int threads = static_cast<int>(std::min<long long>(thread_count(batch), batch.runs));
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    // The workers use this function's locals by reference, so all must finish before it returns.
    for (std::thread& t : pool) t.join();
    return results;
}

}  // namespace balance

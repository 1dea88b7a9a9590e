/*
 * Turns a finished run into lasting per-level records and answers questions about them from the
 * settings store. Nothing is cached: each query builds its key and reads the store afresh, so
 * recording must read the old values before it writes the new ones. Stars are held as one bit set
 * per level, which the counting functions reduce to numbers.
 */
#include "core/level_progress.h"

#include <algorithm>
#include <bit>
#include <string>
#include <string_view>

#include "core/save_storehold.h"
#include "platform/store/settings_store.h"

namespace {

std::string key(std::string_view name, std::int32_t index_lvl) {
    return std::string(name) + std::to_string(index_lvl);
}

std::int32_t read(std::string_view name, std::int32_t index_lvl) {
    return platform::settings().get_int(key(name, index_lvl), 0);
}

constexpr std::string_view k_won = "Level_won";
constexpr std::string_view k_best_distance = "Best_distance";
constexpr std::string_view k_best_total = "Best_total";
constexpr std::string_view k_stars = "Stars";

}  // namespace

std::int32_t Level_progress::Stars_of(const Level_run& run, const Level_star_marks& marks) {
    std::int32_t stars = 0;
    if (run.Win) stars |= Star_win;
    // No win is needed here: a lost run with total 300 against a mark of 300 earns this star. A
    // mark of zero or less turns the star off.
    if (run.Total >= marks.Total && marks.Total > 0) stars |= Star_total;
    if (run.Win && run.Super_shot) stars |= Star_super_win;
    return stars;
}

Level_record_outcome Level_progress::Record_run(std::int32_t index_lvl, const Level_run& run,
                                                const Level_star_marks& marks) {
    Level_record_outcome out;
    // The old bests are read as at least 0, so a first run of distance 0 sets no new best, and
    // equalling a best does not count as beating it.
    out.Previous_best_distance = Best_distance(index_lvl);
    out.Previous_best_total = Best_total(index_lvl);
    out.New_best_distance = run.Distance > out.Previous_best_distance;
    out.New_best_total = run.Total > out.Previous_best_total;
    out.Best_distance = std::max(run.Distance, out.Previous_best_distance);
    out.Best_total = std::max(run.Total, out.Previous_best_total);
    out.Run_stars = Stars_of(run, marks);
    // Stars merge by OR, so a weaker run removes none: stored 1 (win) with a run earning 2 (total)
    // gives 3.
    out.Level_stars = Star_bits(index_lvl) | out.Run_stars;
    // Must come before the win is stored below, or it would never be true.
    out.First_win = run.Win && !Won(index_lvl);

    platform::Settings_store& store = platform::settings();
    store.set_int(key(k_best_distance, index_lvl), out.Best_distance);
    store.set_int(key(k_best_total, index_lvl), out.Best_total);
    store.set_int(key(k_stars, index_lvl), out.Level_stars);
    if (run.Win) store.set_int(key(k_won, index_lvl), 1);
    store.save();
    return out;
}

bool Level_progress::Won(std::int32_t index_lvl) {
    return read(k_won, index_lvl) == 1;
}

bool Level_progress::Is_open(std::int32_t index_lvl) {
    if (index_lvl <= 1) return true;
    if (Won(index_lvl - 1)) return true;
    // A missing shot count reads 1 and the first counted shot stores 2, so above 1 means played.
    return Save_Storehold::Know_parameter(Type_parameter_value_int::Value_shot, index_lvl) > 1;
}

std::int32_t Level_progress::Best_distance(std::int32_t index_lvl) {
    return std::max(read(k_best_distance, index_lvl), 0);
}

std::int32_t Level_progress::Best_total(std::int32_t index_lvl) {
    return std::max(read(k_best_total, index_lvl), 0);
}

std::int32_t Level_progress::Star_bits(std::int32_t index_lvl) {
    // Bits outside the three stars (a store edited by hand) count for nothing.
    return read(k_stars, index_lvl) & (Star_win | Star_total | Star_super_win);
}

std::int32_t Level_progress::Stars(std::int32_t index_lvl) {
    // Bits 1 and 4 together make 5, which counts as 2 stars.
    return std::popcount(static_cast<std::uint32_t>(Star_bits(index_lvl)));
}

std::int32_t Level_progress::Total_stars(std::int32_t last_index_lvl) {
    std::int32_t total = 0;
    for (std::int32_t level = 1; level <= last_index_lvl; ++level) total += Stars(level);
    return total;
}

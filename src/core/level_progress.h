#pragma once
// What the player has done on each level, kept in the settings store beside the saved
// parameters: whether the level was won, its best distance and best run total, and the stars
// earned there. Keys are a name plus the level number ("Level_won3", "Best_distance3",
// "Best_total3", "Stars3"); a missing key reads 0, so a store written before these existed
// reads as nothing done yet. Clearing the store (the settings menu's erase) wipes them all.

#include <cstdint>

// One finished run, as the end of the run paid it.
struct Level_run {
    bool Win = false;
    std::int32_t Distance = 0;
    // The run's money with the bonus: what the results panel counts as the total.
    std::int32_t Total = 0;
    bool Super_shot = false;
};

// A level's own marks for its stars.
struct Level_star_marks {
    // The second star: a run whose total reaches this.
    std::int32_t Total = 300;
};

// What recording a run changed.
struct Level_record_outcome {
    std::int32_t Previous_best_distance = 0;
    std::int32_t Previous_best_total = 0;
    std::int32_t Best_distance = 0;
    std::int32_t Best_total = 0;
    bool New_best_distance = false;
    bool New_best_total = false;
    // Stars of this run alone (bits as in Level_progress::Star_*), and of the level after it.
    std::int32_t Run_stars = 0;
    std::int32_t Level_stars = 0;
    // The run won a level that was not won before.
    bool First_win = false;
};

// Class-wide operations only; uses the settings store of this thread.
class Level_progress {
public:
    Level_progress() = delete;

    // Star bits: each star is earned once and kept.
    static constexpr std::int32_t Star_win = 1;
    static constexpr std::int32_t Star_total = 2;
    static constexpr std::int32_t Star_super_win = 4;
    static constexpr std::int32_t Max_stars_per_level = 3;

    // The stars a run earns on its own against the level's marks (a bit set).
    static std::int32_t Stars_of(const Level_run& run, const Level_star_marks& marks);
    // Records the run on level `index_lvl`: bests, stars and the win, saved and flushed once.
    static Level_record_outcome Record_run(std::int32_t index_lvl, const Level_run& run,
                                           const Level_star_marks& marks);

    static bool Won(std::int32_t index_lvl);
    // Level 1 is always open; another opens when the level before it is won. A level already
    // played (a shot counted there) stays open, so a store from before levels were locked
    // keeps everything its player reached.
    static bool Is_open(std::int32_t index_lvl);
    static std::int32_t Best_distance(std::int32_t index_lvl);
    static std::int32_t Best_total(std::int32_t index_lvl);
    // The star bits earned on the level, and how many they are (0 to 3).
    static std::int32_t Star_bits(std::int32_t index_lvl);
    static std::int32_t Stars(std::int32_t index_lvl);
    // The stars of levels 1 to `last_index_lvl` together.
    static std::int32_t Total_stars(std::int32_t last_index_lvl = k_levels);

    // Levels whose progress counts toward the totals (as many as the erase clears).
    static constexpr std::int32_t k_levels = 99;
};

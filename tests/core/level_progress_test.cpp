/*
 * Tests how a finished run becomes stars, best results and opened levels. The star rule is checked
 * on its own first, without a store; the later tests record runs in a test world's store and read
 * the progress back, also after reopening it. Stars are stored as bits and reported as a count, so
 * 7 in the store reads as 3.
 */
#include <gtest/gtest.h>

#include "core/level_progress.h"
#include "core/save_storehold.h"
#include "support/test_world.h"

using test_support::Test_world;

namespace {

Level_run run(bool win, int distance, int total, bool super_shot = false) {
    return Level_run{win, distance, total, super_shot};
}

TEST(Level_progress, StarsAreAWinATotalAtTheMarkAndASuperShotWin) {
    const Level_star_marks marks{400};
    struct Case {
        Level_run run;
        int stars;
    };
    // Totals of 399 and 400 sit on both sides of the mark, which itself counts as reached. The
    // last case joins the win, total and super shot bits into 7.
    const Case cases[] = {
        {run(false, 120, 399), 0},
        {run(false, 120, 400), Level_progress::Star_total},  // a loss can reach the mark
        {run(true, 300, 399), Level_progress::Star_win},
        {run(true, 300, 400), Level_progress::Star_win | Level_progress::Star_total},
        {run(false, 90, 100, true), 0},  // a super shot alone is no star
        {run(true, 300, 401, true), 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.run.Total);
        EXPECT_EQ(Level_progress::Stars_of(c.run, marks), c.stars);
    }
}

TEST(Level_progress, BestsKeepTheGreatestAndStarsAreKeptOnceEarned) {
    Test_world world;
    const Level_star_marks marks{400};
    Level_record_outcome first = Level_progress::Record_run(2, run(false, 150, 180), marks);
    EXPECT_TRUE(first.New_best_distance && first.New_best_total);
    EXPECT_EQ(first.Previous_best_total, 0);
    EXPECT_FALSE(Level_progress::Won(2));

    // The distance rises from 150 to 300 and the total from 180 to 420. With a win, a total over
    // 400 and a super shot, all three star bits are set at once.
    Level_record_outcome win = Level_progress::Record_run(2, run(true, 300, 420, true), marks);
    EXPECT_TRUE(win.First_win);
    EXPECT_EQ(win.Previous_best_distance, 150);
    EXPECT_EQ(win.Level_stars, 7);

    // A weaker run after that changes no best and takes no star away.
    Level_record_outcome weak = Level_progress::Record_run(2, run(false, 299, 420), marks);
    // One short of the best 300. The loss earns only the total star for itself, while the level
    // keeps its three.
    EXPECT_FALSE(weak.New_best_distance);
    EXPECT_FALSE(weak.New_best_total) << "equal is no new best";
    EXPECT_FALSE(weak.First_win);
    EXPECT_EQ(weak.Run_stars, Level_progress::Star_total);
    EXPECT_EQ(Level_progress::Best_distance(2), 300);
    EXPECT_EQ(Level_progress::Best_total(2), 420);
    EXPECT_EQ(Level_progress::Stars(2), 3);
    EXPECT_TRUE(Level_progress::Won(2));

    // Saved: a new store on the same file reads the same.
    world.reopen_store();
    EXPECT_EQ(Level_progress::Best_total(2), 420);
    EXPECT_EQ(world.store().get_int("Stars2", -1), 7);
    EXPECT_EQ(world.store().get_int("Level_won2", -1), 1);
    EXPECT_EQ(Level_progress::Total_stars(6), 3);
}

TEST(Level_progress, LevelsOpenOneByOneAndTheEraseLocksThemAgain) {
    Test_world world;
    EXPECT_TRUE(Level_progress::Is_open(1));
    EXPECT_FALSE(Level_progress::Is_open(2));
    // The empty braces take the default star marks, as opening a level depends on the win and not
    // on them.
    Level_progress::Record_run(1, run(false, 100, 120), {});
    EXPECT_FALSE(Level_progress::Is_open(2)) << "a lost run opens nothing";
    Level_progress::Record_run(1, run(true, 300, 350), {});
    EXPECT_TRUE(Level_progress::Is_open(2));
    EXPECT_FALSE(Level_progress::Is_open(3));

    // The settings menu's erase starts with this, then writes 0 money for every level.
    Save_Storehold::Clear_save();
    // A money entry of 0 must not count as a sign of play, or the erase itself would leave level 2
    // open.
    Save_Storehold::Save_parameter(Type_parameter_value_int::Money_value, 2, 0);
    EXPECT_FALSE(Level_progress::Is_open(2));
    EXPECT_EQ(Level_progress::Total_stars(), 0);
    EXPECT_EQ(Level_progress::Best_total(1), 0);
}

TEST(Level_progress, AStoreFromBeforeLevelsWereLockedKeepsThePlayedLevelsOpen) {
    Test_world world;
    // A returning player's store: shots counted on levels 1 to 3, no win recorded.
    for (int level = 1; level <= 3; ++level) Save_Storehold::Up_shot(level);
    world.store().set_int("Money_value3", 540);
    world.store().save();
    world.reopen_store();
    // Level 2 has only its shot count to show that it was played, and that is enough without a win
    // on level 1.
    EXPECT_TRUE(Level_progress::Is_open(2));
    EXPECT_TRUE(Level_progress::Is_open(3));
    // Playing level 3 keeps level 3 open but does not open the next one; that still takes a win.
    EXPECT_FALSE(Level_progress::Is_open(4));
    EXPECT_EQ(Level_progress::Stars(3), 0);
    EXPECT_EQ(Save_Storehold::Know_parameter(Type_parameter_value_int::Money_value, 3), 540);
}

TEST(Level_progress, HandEditedStarBitsCountOnlyTheThreeStars) {
    Test_world world;
    // All eight low bits are set, yet only three stand for stars. A negative best total likewise
    // reads as 0.
    world.store().set_int("Stars1", 0xFF);
    world.store().set_int("Best_total1", -5);
    EXPECT_EQ(Level_progress::Stars(1), 3);
    EXPECT_EQ(Level_progress::Best_total(1), 0);
}

}  // namespace

/*
 * Ends runs through the game administrator and checks what the results panel makes of their
 * distance and collision money. The fixture wires a panel to bare texts and a bar, then
 * end_and_record() steps frames and keeps the strings each count showed, so step sizes and
 * overshoots can be compared as well as final amounts. Distances and hits that should count are
 * set before End_game, because the panel shows what the end of the run paid. The expected bonus is
 * what the money factor, rounded up, adds to the plain distance and collision amounts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/game_administrator.h"
#include "core/save_storehold.h"
#include "hud/end_game_ui.h"
#include "platform/ui/ui_image.h"
#include "support/level_fixture.h"
#include "support/test_world.h"

using namespace platform;
using test_support::Level_fixture;
using test_support::Test_world;

namespace {

class Results : public ::testing::Test {
protected:
    explicit Results(int index_lvl = 1) : level(world, index_lvl) {}
    void SetUp() override {
        // The object stays inactive until its texts and bar are assigned, so the panel becomes
        // active with its references in place.
        auto& o = world.inactive_object("Results");
        panel = &o.add_component<End_game_UI>();
        distance = &level.text(o, "Distance");
        collision = &level.text(o, "Collision");
        bonus = &level.text(o, "Bonus");
        total = &level.text(o, "Total");
        heading = &level.text(o, "Heading");
        // A marker rather than a number, so that a total the panel has not touched can be told
        // from one it set to zero.
        total->text = "scene text";
        bar = &world.engine().create_child(o, "Bar").add_component<Ui_image>();
        panel->Distance_money_text.reset(distance);
        panel->Collision_money_text.reset(collision);
        panel->Bonus_money_text.reset(bonus);
        panel->Total_money_text.reset(total);
        panel->Win_text.reset(heading);
        panel->Distance_covered_image.reset(bar);
        o.set_active(true);
        level.start();
    }
    // Ends the run and records every text change of the four counts until the tally is done.
    struct Tally {
        std::vector<std::string> distance, collision, bonus, total;
        // Counts the frames in which neither distance nor collision money had changed; with
        // nothing to count it reaches the full 600.
        int frames_before_first = 0;
    };
    // Steps a fixed 600 frames, even when the tally ends sooner. The starting texts are read after
    // End_game, so only changes made during those frames are recorded.
    Tally end_and_record(bool win = true) {
        level.game->End_game(win);
        Tally t;
        std::string d = distance->text, c = collision->text, b = bonus->text, s = total->text;
        for (int frame = 0; frame < 600; ++frame) {
            world.step_frames(1);
            // Adds at most one entry per text and frame, and none for an unchanged string; the
            // assignment inside push_back also updates the value compared next time.
            auto note = [](Ui_text* text, std::string& last, std::vector<std::string>& out) {
                if (text->text != last) out.push_back(last = text->text);
            };
            note(distance, d, t.distance);
            note(collision, c, t.collision);
            note(bonus, b, t.bonus);
            note(total, s, t.total);
            if (t.distance.empty() && t.collision.empty()) ++t.frames_before_first;
        }
        return t;
    }
    // Lists the multiples of step up to and including to, so counting(2, 22) ends with 22.
    static std::vector<std::string> counting(int step, int to) {
        std::vector<std::string> out;
        for (int v = step; v <= to; v += step) out.push_back(std::to_string(v));
        return out;
    }

    // Must stay declared before level: members are built in declaration order, and the constructor
    // hands world to level.
    Test_world world;
    Level_fixture level;
    End_game_UI* panel = nullptr;
    Ui_text *distance = nullptr, *collision = nullptr, *bonus = nullptr, *total = nullptr,
            *heading = nullptr;
    Ui_image* bar = nullptr;
};

TEST_F(Results, StartsWithZerosAndTheLevelHeading) {
    EXPECT_EQ(heading->text, "Level 1 completed");
    EXPECT_EQ(distance->text, "0");
    EXPECT_EQ(collision->text, "0");
    EXPECT_EQ(bonus->text, "0");
    EXPECT_EQ(total->text, "scene text");
}

TEST_F(Results, TalliesDistanceCollisionBonusAndTotalInTurn) {
    level.game->Change_Distance_traveled(57);
    level.game->Money_collision_add(30);
    panel->Change_Distance_covered(0.5f);
    Tally t = end_and_record();

    EXPECT_EQ(panel->Bonus_money, 9) << "(33 - 30) + (63 - 57)";
    EXPECT_EQ(panel->Total_money, 96);
    EXPECT_EQ(t.distance, counting(3, 57));
    EXPECT_EQ(t.collision, counting(2, 30));
    EXPECT_EQ(t.bonus, counting(1, 9));
    // 96 is no multiple of the step of 5, so the total runs 90, 95, 100 and is then set back to
    // 96.
    auto expected_total = counting(5, 100);
    expected_total.push_back("96");
    EXPECT_EQ(t.total, expected_total) << "the total passes 100 for one frame";
    // 0.5 s delay, then about one second of bar before the first count.
    EXPECT_GE(t.frames_before_first, 30 + 58);
    EXPECT_LE(t.frames_before_first, 30 + 63);
    EXPECT_FLOAT_EQ(bar->transform().local_scale().x, 0.5f);
    EXPECT_FLOAT_EQ(bar->transform().local_scale().y, 0.7f);
}

TEST_F(Results, SmallCountsStepByOneAndTwentyOneOvershootsOnce) {
    level.game->Money_collision_add(21);
    level.game->Change_Distance_traveled(18);  // distance money ceil(1.1 x 18) = 20: bonus 2 + 3
    Tally t = end_and_record(false);
    EXPECT_EQ(t.distance, counting(1, 18));
    // Counting by two misses the odd 21: the text goes from 20 to 22 and then back to 21.
    auto collision_steps = counting(2, 22);
    collision_steps.push_back("21");
    EXPECT_EQ(t.collision, collision_steps);
}

TEST_F(Results, NothingToCountLeavesTheZeros) {
    Tally t = end_and_record();
    EXPECT_TRUE(t.distance.empty());
    EXPECT_TRUE(t.collision.empty());
    EXPECT_TRUE(t.bonus.empty());
    EXPECT_TRUE(t.total.empty());
    EXPECT_EQ(bar->transform().local_scale(), Vec3::one()) << "a zero share leaves the bar alone";
}

TEST_F(Results, TheBarFollowsALaterShare) {
    level.game->Change_Distance_traveled(1);
    panel->Change_Distance_covered(0.5f);
    level.game->End_game(true);
    // After the 0.5 s delay the bar grows by 0.5 a second, so half a second gives 0.25. With the
    // share raised to 1, 1.4 s more give 0.25 + 0.7 = 0.95, and the last 0.2 s would reach 1.05
    // but for the stop at the share.
    world.step_seconds(0.5f + 0.5f);
    EXPECT_NEAR(bar->transform().local_scale().x, 0.25f, 0.02f);
    panel->Change_Distance_covered(1.0f);
    world.step_seconds(1.4f);
    EXPECT_NEAR(bar->transform().local_scale().x, 0.95f, 0.02f) << "the fill goes on at its rate";
    world.step_seconds(0.2f);
    EXPECT_FLOAT_EQ(bar->transform().local_scale().x, 1.0f) << "and stops on the new share";
}

TEST_F(Results, ARunPastTheFinishFillsTheBarNoFurtherThanItsBack) {
    level.game->Change_Distance_traveled(312);
    panel->Change_Distance_covered(312.0f / 300.0f);
    level.game->End_game(true);
    float widest = 0;
    for (int frame = 0; frame < 150; ++frame) {
        world.step_frames(1);
        // Tracks the peak over all frames, so a bar that passed 1 briefly and came back would
        // still fail.
        widest = std::max(widest, bar->transform().local_scale().x);
    }
    EXPECT_FLOAT_EQ(widest, 1.0f);
    EXPECT_FLOAT_EQ(bar->transform().local_scale().x, 1.0f);
}

TEST_F(Results, ShowsWhatTheEndOfTheRunPaidWhileTheFigureFliesOn) {
    // Paid at the end: distance 299 and 20 of collisions, F = 1.1: 329 + 22 = 351 credited.
    level.game->Money_collision_add(20);
    level.game->Change_Distance_traveled(299);
    // The hits were credited as they happened, so their 22 is taken off again to get the wallet
    // before the run.
    const int before = level.game->Money - 22;
    level.game->End_game(true);
    level.game->Change_Distance_traveled(312);  // the HUD goes on with the figure
    // This calls End_game a second time; the wallet check below therefore also requires that the
    // repeated call pays nothing more.
    end_and_record();
    EXPECT_EQ(distance->text, "299");
    EXPECT_EQ(collision->text, "20");
    EXPECT_EQ(bonus->text, "32");
    EXPECT_EQ(total->text, "351");
    EXPECT_EQ(level.game->Money - before, 351) << "the panel's total is what was credited";
    EXPECT_EQ(level.game->Find_out_distance(), 312);
}

TEST_F(Results, TheTotalIsWhatTheWalletGainedOverSeveralHits) {
    // F = 1.1: three hits of 5 are credited ceil(5.5) = 6 each, 18 against ceil(16.5) = 17 for
    // their sum; distance 57 pays 63. The wallet gains 81: 57 + 15 + a bonus of 3 + 6.
    const int before = level.game->Money;
    for (int i = 0; i < 3; ++i) level.game->Money_collision_add(5);
    level.game->Change_Distance_traveled(57);
    end_and_record();
    level.game->Money_collision_add(5);  // a hit after the end earns nothing
    EXPECT_EQ(collision->text, "15");
    EXPECT_EQ(bonus->text, "9");
    EXPECT_EQ(total->text, "81");
    EXPECT_EQ(level.game->Money - before, 81);
}

TEST_F(Results, TheTallyStandsWhileTimeStands) {
    level.game->Money_collision_add(40);
    level.game->End_game(true);
    // 0.6 s is just past the 0.5 s delay, so time is stopped after the tally's start rather than
    // during its wait.
    world.step_seconds(0.6f);
    world.engine().time().time_scale = 0;
    const std::string shown = collision->text;
    world.step_frames(50);
    EXPECT_EQ(collision->text, shown);
    world.engine().time().time_scale = 1;
    world.step_frames(30);
    EXPECT_EQ(collision->text, "40");
}

TEST(Results_bonus, UsesSinglePrecisionProducts) {
    struct Case {
        int money_lvl, collision, bonus;
    } cases[] = {{1, 1000, 100}, {5, 10, 4}};
    // With the factor 1.1 held as a float, 1000 x 1.1 rounds to exactly 1100 in single precision,
    // a bonus of 100. Widened to double the product is slightly above 1100, and rounding up would
    // give 101.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.collision);
        Test_world w;
        Level_fixture l(w, 2);
        // Saved for level 2, the index the fixture was given, and before start().
        Save_Storehold::Save_parameter(Type_parameter_value_int::Money_lvl, 2, c.money_lvl);
        auto& p = w.object("Results").add_component<End_game_UI>();
        l.start();
        l.game->Money_collision_add(c.collision);
        l.game->End_game(false);
        w.step_seconds(0.6f);
        EXPECT_EQ(p.Bonus_money, c.bonus);
        EXPECT_EQ(p.Collision_money, c.collision);
    }
}

class Results_level_12 : public Results {
protected:
    // TEST_F builds its fixture without arguments, so another level index needs a class of its
    // own.
    Results_level_12() : Results(12) {}
};

TEST_F(Results_level_12, HeadingNamesTheLevel) {
    EXPECT_EQ(heading->text, "Level 12 completed");
}

}  // namespace

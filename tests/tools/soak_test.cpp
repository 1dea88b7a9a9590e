/*
 * Tests the soak program, which plays many runs in a row and checks invariants after them. The
 * first tests feed each check by hand, with both sound and broken input: money, scene contents,
 * saved settings and memory growth. They matter because a check that accepts everything would make
 * every soak pass. The last tests run the whole program on the shipped assets and read its exit
 * code and printed lines.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "core/money_bonus.h"
#include "course/object_kick_money.h"
#include "game/game_types.h"
#include "platform/store/settings_store.h"
#include "soak/soak_app.h"
#include "soak/soak_checks.h"
#include "support/asset_folder.h"
#include "support/level_fixture.h"
#include "support/temp_dir.h"
#include "support/test_world.h"
#include "support/command_outcome.h"

namespace {

using test_support::Level_fixture;
using test_support::Test_world;

// The audit's own arithmetic must agree with the game's wherever the game is right, or every
// soak would fail (or pass) for the wrong reason.
TEST(Soak_rules, TheAuditsMoneyArithmeticAgreesWithTheGameAndTheRules) {
    // The first number sets how strong the bonus is, then come the money level and the base pay.
    // Fractions go up: 1 at level 1 pays 2. The results keep the game's own rounding, so 10 at
    // level 5 gives 14, although a factor of 1.3 would suggest 13.
    EXPECT_EQ(soak::paid_with_bonus(5, 1, 10), 11);
    EXPECT_EQ(soak::paid_with_bonus(5, 1, 1), 2);
    EXPECT_EQ(soak::paid_with_bonus(5, 3, 100), 121);
    EXPECT_EQ(soak::paid_with_bonus(5, 1, 1000), 1100);
    EXPECT_EQ(soak::paid_with_bonus(5, 5, 10), 14);
    // Compares 8 levels with 3001 amounts each, because rounding differences show up only at
    // certain amounts. ASSERT stops at the first one instead of printing thousands.
    for (int money_lvl = 1; money_lvl <= 8; ++money_lvl)
        for (int base = 0; base <= 3000; ++base)
            ASSERT_EQ(soak::paid_with_bonus(5, money_lvl, base),
                      Money_with_bonus(Money_bonus_factor(5, money_lvl), base))
                << "level " << money_lvl << ", base " << base;
    // Levels 1 and 2 both cost the plain price; the rise of 50 counts from level 3 on.
    EXPECT_EQ(soak::upgrade_charge(100, 50, 1), 100);
    EXPECT_EQ(soak::upgrade_charge(100, 50, 2), 100);
    EXPECT_EQ(soak::upgrade_charge(100, 50, 3), 150);
}

// One way to change the money within a frame, with the verdict the audit must reach on it.
struct Audit_case {
    const char* name;
    // Acts within one frame of a started level holding a money object worth 10.
    std::function<void(Game_administrator&, Object_kick_money&, soak::Money_audit&)> act;
    // Empty: the audit must find nothing; else a text that a failure must contain.
    const char* failure;
};

TEST(Soak_money_audit, ExplainsEveryChangeByTheRulesAndNamesTheOnesItCannot) {
    const Audit_case cases[] = {
        {"a struck object pays its money with the bonus",
         [](auto& game, auto& coin, auto&) {
             // The act marks the coin as used and pays for it by hand, so no collision has to be
             // simulated.
             coin.Active = false;
             game.Money_collision_add(coin.Money);
         },
         ""},
        {"the end pays the distance money once, a second end does nothing",
         [](auto& game, auto&, auto&) {
             // Only the first end counts: the second call, though it claims a win, must neither
             // pay nor raise the event again.
             game.Change_Distance_traveled(25);
             game.End_game(false);
             game.End_game(true);
         },
         ""},
        {"a purchase charges its price",
         [](auto& game, auto&, auto& audit) {
             // The price is announced before the money goes. The level starts with 1 money, so
             // this purchase leaves 0.
             audit.expect_purchase(1);
             game.Money_subtract(1);
         },
         ""},
        {"money from nowhere", [](auto& game, auto&, auto&) { game.Money_add(5); },
         "money changed by 5"},
        {"an object that pays twice",
         [](auto& game, auto& coin, auto&) {
             // Each payment of 10 becomes 11 with the bonus, so the change is 22 while one coin
             // explains only 11.
             coin.Active = false;
             game.Money_collision_add(10);
             game.Money_collision_add(10);
         },
         "money changed by 22"},
        {"a collision paid without the bonus",
         [](auto& game, auto& coin, auto&) {
             coin.Active = false;
             game.Collision_money += 10;
             game.Money_add(10);
         },
         "money changed by 10"},
        {"a purchase that charges another price",
         [](auto& game, auto&, auto& audit) {
             // Adding 2 and taking 2 leaves the total as it was, yet an announced purchase of 1
             // should have lowered it. The space after the 0 in the expected text keeps it from
             // matching a longer number.
             game.Money_add(2);
             audit.expect_purchase(1);
             game.Money_subtract(2);
         },
         "money changed by 0 "},
        {"money that is not saved",
         [](auto& game, auto&, auto&) {
             // Money_add saves 1 + 3 = 4, then the direct write to the field puts the total back
             // to 1 without saving. The total looks unchanged, so only the comparison with the
             // store can find this.
             game.Money_add(3);
             game.Money -= 3;
         },
         "the store holds money 4"},
        {"the end-of-run event raised twice",
         [](auto& game, auto&, auto&) {
             // The first event comes from the end itself and the second is raised directly, past
             // the guard that End_game has against a second end.
             game.End_game(true);
             Game_administrator::End_game_event().invoke();
         },
         "the run ended 2 times"},
    };
    for (const Audit_case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new world, so money, store and event subscriptions do not carry over.
        Test_world w;
        Level_fixture level(w);
        auto& coin = w.object("Coin").add_component<Object_kick_money>();
        level.start();
        // Made only after the level has started, then before_frame, the act and after_frame follow
        // in that order: the audit judges the difference between the two calls.
        soak::Money_audit audit(w.engine());
        audit.before_frame();
        c.act(*level.game, coin, audit);
        std::string found;
        for (const std::string& f : audit.after_frame()) found += f + "\n";
        if (*c.failure == 0)
            EXPECT_EQ(found, "");
        else
            EXPECT_NE(found.find(c.failure), std::string::npos) << found;
    }
}

TEST(Soak_money_audit, ARunMustEndExactlyOnce) {
    Test_world w;
    Level_fixture level(w);
    level.start();
    soak::Money_audit audit(w.engine());
    // finish can be asked repeatedly and does not reset the audit. Before any end it reports the
    // single failure each time; after exactly one end it reports none.
    ASSERT_EQ(audit.finish().size(), 1u);
    EXPECT_EQ(audit.finish().front(), "the run ended 0 times, not once");
    audit.before_frame();
    level.game->End_game(true);
    EXPECT_TRUE(audit.after_frame().empty());
    EXPECT_TRUE(audit.finish().empty());
}

// The first check of a scene name records its census and finds nothing wrong. Level_2 comes in
// between to show that the book keeps a record for each scene and not just the latest one.
TEST(Soak_census, ASecondLoadOfASceneMustHoldWhatTheFirstHeld) {
    soak::Census_book book;
    soak::Scene_census first{.scene = "Level_1", .objects = 40, .components = 90, .bodies = 12};
    EXPECT_FALSE(book.check(first));
    soak::Scene_census other_scene{.scene = "Level_2", .objects = 70};
    EXPECT_FALSE(book.check(other_scene));
    EXPECT_FALSE(book.check(first));
    soak::Scene_census leaked = first;
    leaked.bodies = 13;
    auto failure = book.check(leaked);
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->find("scene Level_1"), std::string::npos);
    EXPECT_NE(failure->find("13 bodies"), std::string::npos);
    EXPECT_NE(failure->find("12 bodies"), std::string::npos);
}

TEST(Soak_store, TheStoreMustReadBackFromItsFileAsTheGameHoldsIt) {
    test_support::Temp_dir dir;
    platform::Settings_store live;
    ASSERT_TRUE(live.open(dir / "settings.sqlite"));
    live.set_int("Money_value1", 120);
    live.set_string("Load_scene_name", "Level_2");
    std::vector<std::string> unsaved = soak::compare_with_file(live);
    // Must stop if the list is empty, as front() on an empty vector is undefined.
    ASSERT_FALSE(unsaved.empty());
    EXPECT_EQ(unsaved.front(), "the store holds changes that were not saved");
    ASSERT_TRUE(live.save());
    EXPECT_TRUE(soak::compare_with_file(live).empty());
    {
        // A second store changes the same file behind the first one's back and is closed at the
        // end of the block. The live store still holds 120 while the file says 99; the string
        // agrees, so exactly one failure is expected.
        platform::Settings_store behind;
        ASSERT_TRUE(behind.open(dir / "settings.sqlite"));
        behind.set_int("Money_value1", 99);
        ASSERT_TRUE(behind.save());
    }
    std::vector<std::string> failures = soak::compare_with_file(live);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures.front(), "the store file holds another value under 'Money_value1'");
}

TEST(Soak_memory, GrowthIsMeasuredWithinEachSceneSoThatLevelSizesDoNotCount) {
    soak::Memory_trend flat, growing;
    // Without samples there is no slope at all, rather than a slope of 0.
    EXPECT_FALSE(flat.slope());
    for (int run = 0; run < 30; ++run) {
        // The scenes take turns and differ by up to 8 million bytes, which would drown a growth of
        // 10240 bytes per run if all were fitted as one series.
        const char* scene = run % 3 == 0 ? "Small" : run % 3 == 1 ? "Large" : "Medium";
        const double size = run % 3 == 0 ? 1e6 : run % 3 == 1 ? 9e6 : 4e6;
        // A repeatable scatter between 0 and 1200 bytes, so that the result is the same on every
        // run of the test.
        const double noise = (run * 7919 % 13) * 100.0;
        flat.add(run, scene, size + noise);
        growing.add(run, scene, size + noise + 10240.0 * run);
    }
    ASSERT_TRUE(flat.slope());
    EXPECT_LT(std::abs(*flat.slope()), 200);
    EXPECT_NEAR(*growing.slope(), 10240, 200);
}

using Soak_outcome = test_support::Command_outcome;

Soak_outcome soak_tool(std::vector<std::string> args) {
    return test_support::capture_command([&](std::ostream& out, std::ostream& err) {
        return soak::run_soak(args, game_registry(), out, err);
    });
}

TEST(Soak_program, PlaysEveryLevelOfTheShippedGameWithEveryInvariantHolding) {
    test_support::Temp_dir data;
    Soak_outcome r =
        soak_tool({"6", "--seed", "3", "--assets", test_support::shipped_assets().string(),
                   "--data-dir", data.path().string()});
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("soak: master seed 3"), std::string::npos);
    // Six runs must be enough to name all six levels in the output.
    for (const char* level :
         {"Level_1", "Level_2", "Level_3", "Level_4", "Level_5", "Level_combat"})
        EXPECT_NE(r.out.find("soak: " + std::string(level)), std::string::npos) << level;
    EXPECT_NE(r.out.find("soak: 6 runs soaked, 0 invariant failures"), std::string::npos) << r.out;
    // The same master seed plays the same runs.
    test_support::Temp_dir again;
    // A shorter soak with the same seed, in its own data folder: its two runs must match the first
    // two of the longer one, so the number of runs must not affect the draws.
    Soak_outcome s =
        soak_tool({"2", "--seed", "3", "--assets", test_support::shipped_assets().string(),
                   "--data-dir", again.path().string()});
    auto runs = [](const std::string& out) {
        std::string lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("run 0:", 0) == 0 || line.rfind("run 1:", 0) == 0) lines += line + "\n";
        return lines;
    };
    // Guards the next line, which would also hold if neither output had any run lines.
    EXPECT_NE(runs(s.out), "");
    EXPECT_EQ(runs(s.out), runs(r.out));
}

// This soak's fourth run left the level in flight with a contact that Bullet kept after its
// pair was gone; the next level's first step walked it into freed bodies and crashed.
TEST(Soak_program, ASceneChangeInFlightLeavesNoContactForTheNextLevel) {
    test_support::Temp_dir data;
    // The seed selects the run order that led to the crash. The count must stay above four, since
    // the trouble showed only in the level after the fourth run.
    Soak_outcome r =
        soak_tool({"6", "--seed", "89895352", "--assets", test_support::shipped_assets().string(),
                   "--data-dir", data.path().string()});
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("soak: 6 runs soaked, 0 invariant failures"), std::string::npos) << r.out;
}

TEST(Soak_program, BadArgumentsExitWithTwoAndSayWhatIsWrong) {
    // The number of runs has to come first and be a whole number without trailing letters. For bad
    // options it is enough that the message names the option.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{}, "give the number of runs first"},      {{"0"}, "'0' is not a number of runs"},
        {{"12x"}, "'12x' is not a number of runs"}, {{"3", "--seed", "-4"}, "--seed"},
        {{"3", "--frobnicate"}, "--frobnicate"},
    };
    for (const auto& [args, says] : cases) {
        Soak_outcome r = soak_tool(args);
        EXPECT_EQ(r.code, 2) << says;
        EXPECT_NE(r.err.find(says), std::string::npos) << r.err;
    }
}

}  // namespace

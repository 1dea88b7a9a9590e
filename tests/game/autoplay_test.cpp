/*
 * Plays the game through its command line inside the test process and checks what a run leaves
 * behind: the exit code, the figures printed as the last JSON line, the settings store and the
 * analytics file. Most tests go through autoplay(), which runs Level_1 with the game's own driver
 * or with one from giving_up_after() that has another time limit. Progress is saved in the data
 * folder and changes the next run there, so runs that must match each get a new folder, while the
 * lost-run test shares one on purpose.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/autoplay.h"
#include "game/game_types.h"
#include "commands/app_commands.h"
#include "platform/store/settings_store.h"
#include "support/temp_dir.h"
#include "watched_run.h"

namespace {

// If the last line is not JSON, figures holds the parser's discarded value, for which is_object()
// is false; check that, or the outcome, before relying on single figures.
struct Played_run {
    int code;
    std::string last_line;
    nlohmann::json figures;
};

// A Level_1 run of the game's --autoplay command, or of `driver` in its place.
Played_run autoplay(const std::filesystem::path& data_dir, std::vector<std::string> extra = {},
                    const platform::Autoplay_driver& driver = autoplay_driver) {
    std::vector<std::string> args{"--headless", "--scene", "Level_1", "--autoplay",
                                  "--data-dir", data_dir.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    std::ostringstream out, err;
    int code = platform::run_app(args, game_registry(), out, err, driver);
    // Only the last non-empty line counts, so other output printed before the figures does not
    // matter. With no output at all, last stays empty and parses to a discarded value.
    std::string text = out.str(), last;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) last = line;
    // The false turns parse exceptions off, so a broken figures line shows up in the test's own
    // assertions, with its text in last_line.
    return {code, last, nlohmann::json::parse(last, nullptr, false)};
}

// Expects one JSON value per line and, unlike autoplay(), lets the parser throw on a bad or blank
// one. A file that cannot be opened gives an empty list, which the callers' size assertions catch.
std::vector<nlohmann::json> analytics_lines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

TEST(Autoplay, ARunRepeatsExactlyWithTheSameSeed) {
    // Two folders, because the first run's saved progress would make the second start from another
    // state.
    test_support::Temp_dir a, b;
    Played_run first = autoplay(a.path(), {"--seed", "7"});
    Played_run second = autoplay(b.path(), {"--seed", "7"});
    ASSERT_EQ(first.code, 0);
    EXPECT_EQ(first.last_line, second.last_line);
    // The unnamed Temp_dir lives until the end of the whole statement, so it outlasts the run that
    // uses it.
    Played_run other = autoplay(test_support::Temp_dir().path(), {"--seed", "8"});
    EXPECT_NE(first.last_line, other.last_line) << "the seed changes the shot's random spread";
}

TEST(Autoplay, AWonRunLeavesTheSavedProgressAndAnalyticsOfTheRules) {
    test_support::Temp_dir dir;
    // A golden run: the course, the cannon's sweep or the physics may call for another aim.
    Played_run run = autoplay(dir.path(), {"--seed", "1", "--aim", "0.1"});
    ASSERT_EQ(run.code, 0);
    const nlohmann::json& f = run.figures;
    ASSERT_TRUE(f.is_object()) << run.last_line;
    ASSERT_EQ(f["outcome"], "win") << "aim 0.1 with seed 1 is a winning shot on this course";
    EXPECT_TRUE(f["super_shot"].get<bool>()) << "aim 0.1 lies inside the super-shot window";
    // The results panel's figures add up, with the bonus factor 1.1 of a level without upgrades.
    EXPECT_EQ(f["total"], f["distance_money"].get<int>() + f["collision_money"].get<int>() +
                              f["bonus"].get<int>());
    EXPECT_EQ(f["money"], 1 + f["total"].get<int>()) << "a new level's 1, and the tally paid once";

    platform::Settings_store store;
    ASSERT_TRUE(store.open(dir / "settings.sqlite"));
    // The fallback -1 is none of the expected values, so a key that was never saved cannot pass
    // for a real one, not even for the 0 expected of Super_shot_range_lvl.
    EXPECT_EQ(store.get_int("Money_value1", -1), f["money"].get<int>());
    EXPECT_EQ(store.get_int("Value_shot1", -1), 2) << "the first shot leaves 2";
    EXPECT_EQ(store.get_int("Super_shot_range_lvl", -1), 0) << "a super shot lowers the level from 1";

    auto lines = analytics_lines(dir / "analytics.jsonl");
    // Must be an ASSERT: the checks below index up to lines[3], which has to exist.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["text"], "Start Lvl 1");
    EXPECT_EQ(lines[1]["text"], "Lvl 1_ Shot value 1");
    EXPECT_EQ(lines[2]["text"], "p Finished Lvl 1");
    EXPECT_EQ(lines[3]["event"], "game_finished");
    EXPECT_EQ(lines[3]["completed"], true);
    EXPECT_FLOAT_EQ(lines[3]["score"].get<float>(), 1.1f);
    EXPECT_EQ(lines[3]["text"], "Finished Lvl 1");
}

TEST(Autoplay, ALostRunSendsNoFinishAndTheNextShotCountsOn) {
    test_support::Temp_dir dir;
    Played_run run = autoplay(dir.path(), {"--seed", "1", "--aim", "0.9"});
    ASSERT_EQ(run.code, 0);
    ASSERT_EQ(run.figures["outcome"], "lose") << run.last_line;
    EXPECT_FALSE(run.figures["super_shot"].get<bool>());
    // Same folder as the first run, so this one starts from its saved money, shot count and range
    // level.
    Played_run again = autoplay(dir.path(), {"--seed", "2", "--aim", "0.9"});
    ASSERT_EQ(again.code, 0);
    // Each run's tally is paid once, on top of what the store kept.
    EXPECT_EQ(run.figures["money"], 1 + run.figures["total"].get<int>()) << run.last_line;
    // With made-up totals of 100 and 50, the first run ends at 1 + 100 = 101 and the second at 101
    // + 50 = 151; a tally paid twice would break either sum.
    EXPECT_EQ(again.figures["money"],
              run.figures["money"].get<int>() + again.figures["total"].get<int>())
        << again.last_line;
    platform::Settings_store store;
    ASSERT_TRUE(store.open(dir / "settings.sqlite"));
    // The count goes from 1 to 2 to 3 over the two shots. Analytics reports the count before the
    // shot raises it, so the second run logs 2 while the store ends at 3.
    EXPECT_EQ(store.get_int("Value_shot1", -1), 3);
    EXPECT_EQ(store.get_int("Super_shot_range_lvl", -1), 3) << "two normal shots raise it from 1";
    auto lines = analytics_lines(dir / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 4u) << "start and shot of each run, no finish";
    EXPECT_EQ(lines[3]["text"], "Lvl 1_ Shot value 2");
}

// The game's autoplay with its time limit set to `seconds`.
platform::Autoplay_driver giving_up_after(double seconds) {
    // The limit is captured by value, as the driver outlives this call. Only the aim is taken over
    // from the options; the other settings keep their defaults, so further autoplay options need
    // copying here before a test can use them.
    return [seconds](platform::Engine& engine, const platform::App_options& options,
                     std::ostream& out, std::ostream&) {
        Autoplay_settings settings;
        settings.aim = options.aim;
        settings.timeout_seconds = seconds;
        return run_autoplay(engine, settings, out);
    };
}

TEST(Autoplay, ASceneThatIsNotALevelIsRefusedNamingTheLevels) {
    test_support::Temp_dir data;
    std::ostringstream out, err;
    // Calls run_app directly because autoplay() always plays Level_1 and drops the error text
    // checked here.
    const int code = platform::run_app(
        {"--headless", "--scene", "Main_menu", "--autoplay", "--data-dir", data.path().string()},
        game_registry(), out, err, autoplay_driver);
    EXPECT_EQ(code, 2);
    EXPECT_EQ(out.str(), "") << "no figures line";
    EXPECT_NE(err.str().find("--autoplay plays a level, and scene 'Main_menu' is not one (it has no "
                             "cannon to fire); the levels are Level_1, Level_2, Level_3, Level_4, "
                             "Level_5, Level_combat\n"),
              std::string::npos)
        << err.str();
}

TEST(Autoplay, ARunNotOverInTimeIsATimeoutAndExitsThree) {
    Played_run run = autoplay(test_support::Temp_dir().path(), {"--seed", "1", "--aim", "0.1"}, giving_up_after(1));
    EXPECT_EQ(run.code, 3);
    ASSERT_TRUE(run.figures.is_object()) << run.last_line;
    EXPECT_EQ(run.figures["outcome"], "timeout");
    EXPECT_EQ(run.figures["frames"], 60) << "1 s of 1/60 s frames";

    // Either side of the time the whole run takes: a run that ends in the frame the time runs out
    // has ended, so the short one gives up a frame before that.
    Played_run whole = autoplay(test_support::Temp_dir().path(), {"--seed", "1", "--aim", "0.1"});
    ASSERT_EQ(whole.figures["outcome"], "win") << whole.last_line;
    // The two margins sit around one 1/60 s frame, about 0.0167 s: 0.01 is less than a frame and
    // 0.02 more. If the run took 10 s, the limits would be 10.01 and 9.98.
    const double took = whole.figures["seconds"].get<double>();
    Played_run just_in_time =
        autoplay(test_support::Temp_dir().path(), {"--seed", "1", "--aim", "0.1"}, giving_up_after(took + 0.01));
    EXPECT_EQ(just_in_time.code, 0);
    EXPECT_EQ(just_in_time.last_line, whole.last_line);
    Played_run a_frame_short =
        autoplay(test_support::Temp_dir().path(), {"--seed", "1", "--aim", "0.1"}, giving_up_after(took - 0.02));
    EXPECT_EQ(a_frame_short.code, 3);
    EXPECT_EQ(a_frame_short.figures["outcome"], "timeout");
}

// Runs aimed 4.5 degrees to either side, compared where they cross z = 60 in their first flight:
// past that, landings and bounces off the side walls scatter where a run ends.
TEST(Autoplay, SteeringBringsARunAimedAsideNearerTheCourseAxis) {
    // Both sides are tried, so steering that merely pulls one way would fail for one of the aims.
    for (const char* aim : {"0.3", "-0.3"}) {
        SCOPED_TRACE(std::string("aim ") + aim);
        // Indexed by steer: [0] is the run without steering, [1] the one with it.
        float crossing[2] = {0, 0};
        for (bool steer : {false, true}) {
            test_support::Temp_dir dir;
            std::vector<std::string> args{"--scene", "Level_1", "--seed", "1", "--aim", aim,
                                          "--data-dir", dir.path().string()};
            if (steer) args.push_back("--steer");
            const game_test::Watched_run run = game_test::watch_autoplay(args);
            ASSERT_EQ(run.code, 0) << run.err;
            const platform::Vec3* at = run.first_past_z(60);
            // Null means that the figure never got past z = 60, which leaves nothing to compare.
            ASSERT_NE(at, nullptr);
            crossing[steer] = std::fabs(at->x);
        }
        // Makes the comparison below meaningful: a shot already near the axis would leave steering
        // little to correct. From a crossing at 2.5, say, the steered run must come in under 2.2.
        EXPECT_GT(crossing[false], 2) << "the shot flies off the axis by itself";
        EXPECT_LT(crossing[true], crossing[false] - 0.3f);
    }
}

}  // namespace

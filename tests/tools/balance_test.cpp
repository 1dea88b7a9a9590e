/*
 * Runs the balance tool inside the test process and checks its figures against independent
 * sources: sums over its own CSV rows, single runs played by the game, prices edited into a copy
 * of the assets, and stored campaign results. Most tests go through balance_tool(), which captures
 * the exit code and both output streams, and then read the files the tool wrote. The tests on
 * upgrades call the level reader and the batch player directly, because they compare single runs
 * and prices. Repeatability is the common ground: equal seeds and settings must give equal runs.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "balance/balance_app.h"
#include "balance/balance_runs.h"
#include "balance/balance_table.h"
#include "game/autoplay.h"
#include "game/game_types.h"
#include "commands/app_commands.h"
#include "platform/assets/json_file.h"
#include "support/asset_folder.h"
#include "support/command_outcome.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace {

using test_support::read_file;

using test_support::Asset_folder;
using test_support::shipped_assets;
using test_support::Temp_dir;

using Outcome = test_support::Command_outcome;

// The lambda borrows `args`, which is fine because the command runs to its end before this
// function returns.
Outcome balance_tool(std::vector<std::string> args) {
    return test_support::capture_command([&](std::ostream& out, std::ostream& err) {
        return balance::run_balance(args, game_registry(), out, err);
    });
}

// The rows of a CSV file with a header, as column name to text.
std::vector<std::map<std::string, std::string>> read_csv(const std::filesystem::path& file) {
    // Splits at every comma and knows no quoting, so it suits only files whose cells hold no
    // commas. A file that cannot be opened gives no rows.
    std::ifstream in(file);
    auto split = [](const std::string& line) {
        std::vector<std::string> cells;
        std::stringstream s(line);
        for (std::string cell; std::getline(s, cell, ',');) cells.push_back(cell);
        // getline yields nothing after a final comma, so an empty last cell is added by hand:
        // "a,b," becomes three cells, not two.
        if (!line.empty() && line.back() == ',') cells.emplace_back();
        return cells;
    };
    std::string line;
    std::getline(in, line);
    const std::vector<std::string> header = split(line);
    std::vector<std::map<std::string, std::string>> rows;
    while (std::getline(in, line)) {
        std::vector<std::string> cells = split(line);
        std::map<std::string, std::string> row;
        // A row shorter than the header simply lacks the last columns. Reading those with [] gives
        // empty text, while at() throws.
        for (size_t i = 0; i < header.size() && i < cells.size(); ++i) row[header[i]] = cells[i];
        rows.push_back(row);
    }
    return rows;
}

TEST(Balance, QuantilesInterpolateBetweenNeighbouringRuns) {
    struct Case {
        std::vector<int> values;
        double mean, median, p10, p90;
    };
    // A quantile p sits at position p x (n - 1) of the sorted values. For 1, 2, 3, 4 the p10 is at
    // 0.3, which gives 1.3, and the p90 at 2.7, which gives 3.7. With nine zeros and a 100, the
    // p90 is at 8.1, a tenth of the way from 0 to 100. No values at all give zeros.
    const Case cases[] = {
        {{4, 1, 3, 2}, 2.5, 2.5, 1.3, 3.7},
        {{7}, 7, 7, 7, 7},
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 100}, 10, 0, 0, 10},
        {{}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.values));
        balance::Distribution d = balance::describe(c.values);
        EXPECT_DOUBLE_EQ(d.mean, c.mean);
        EXPECT_DOUBLE_EQ(d.median, c.median);
        // The interpolated figures may carry rounding in their last digits, hence a tolerance in
        // place of an exact match.
        EXPECT_NEAR(d.p10, c.p10, 1e-12);
        EXPECT_NEAR(d.p90, c.p90, 1e-12);
    }
}

// The tool's table for 20 runs of the shipped level: the same on one thread and on four, every
// row of the runs file is the game's own autoplay run of that seed and aim, and the table adds
// the rows up.
TEST(Balance, TheTableIsMadeOfTheGamesOwnRunsWhateverTheThreadCount) {
    Temp_dir dir;
    const std::vector<std::string> common{"--level", "Level_1",       "--runs",
                                          "20",      "--steer-share", "0.5"};
    auto with = [&](std::vector<std::string> extra) {
        std::vector<std::string> args = common;
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    };
    Outcome one = balance_tool(with({"--threads", "1", "--runs-csv", (dir / "one.csv").string()}));
    // Only this run also writes the table file, yet its printed output must match the first run's
    // to the byte.
    Outcome four = balance_tool(with({"--threads", "4", "--runs-csv", (dir / "four.csv").string(),
                                      "--csv", (dir / "table.csv").string()}));
    ASSERT_EQ(one.code, 0) << one.err;
    ASSERT_EQ(four.code, 0) << four.err;
    EXPECT_EQ(one.out, four.out);
    // Rows must stand in the order of the runs, not in the order in which threads finish them.
    EXPECT_EQ(read_file(dir / "one.csv"), read_file(dir / "four.csv"));

    auto runs = read_csv(dir / "four.csv");
    ASSERT_EQ(runs.size(), 20u);
    int wins = 0, supers = 0, steered = 0;
    std::vector<int> money;
    for (auto& r : runs) {
        // Each comparison adds 0 or 1. The rows are taken by non-const reference because a map's
        // [] needs it.
        wins += r["outcome"] == "win";
        supers += r["super_shot"] == "1";
        steered += r["steer"] == "1";
        money.push_back(std::stoi(r["money_earned"]));
        EXPECT_GE(std::stof(r["aim"]), -1.0f);
        EXPECT_LE(std::stof(r["aim"]), 1.0f);
    }
    // With a share of 0.5, none or all of the 20 runs steering would mean that the share had no
    // effect.
    EXPECT_GT(steered, 0);
    EXPECT_LT(steered, 20) << "about half the runs steer";
    EXPECT_NE(four.out.find("win rate"), std::string::npos) << four.out;
    // The count taken from the rows must be the one printed, in the form "(7 of 20)".
    EXPECT_NE(four.out.find("(" + std::to_string(wins) + " of 20)"), std::string::npos) << four.out;
    EXPECT_NE(four.out.find("(" + std::to_string(supers) + " of 20)"), std::string::npos)
        << four.out;
    auto table = read_csv(dir / "table.csv");
    auto row = [&](const std::string& figure) {
        for (auto& r : table)
            if (r["figure"] == figure) return r;
        // Names the missing figure in the report; the empty map is there because the lambda has to
        // return something.
        ADD_FAILURE() << "no row " << figure;
        return std::map<std::string, std::string>{};
    };
    // The table's money figures are worked out again from the rows of the runs file, so the two
    // files are checked against each other.
    balance::Distribution m = balance::describe(money);
    EXPECT_NEAR(std::stod(row("money_per_run")["value"]), m.mean, 1e-6);
    EXPECT_NEAR(std::stod(row("money_per_run")["median"]), m.median, 1e-6);
    EXPECT_NEAR(std::stod(row("win_rate")["value"]), wins / 20.0, 1e-9);

    // Three rows played again by the game itself, in a new game's data folder.
    for (size_t i : {size_t{0}, size_t{7}, size_t{19}}) {
        SCOPED_TRACE("run " + std::to_string(i));
        // A fresh folder for each replay, so that no money or upgrades carry over from the one
        // before.
        Temp_dir data;
        // The first, the eighth and the last run. Seed and aim are passed on as the text in the
        // file, so the file has to give the aim with enough digits to repeat the same flight.
        std::vector<std::string> args{"--headless", "--scene",           "Level_1", "--autoplay",
                                      "--seed",     runs[i]["seed"],     "--aim",   runs[i]["aim"],
                                      "--data-dir", data.path().string()};
        if (runs[i]["steer"] == "1") args.push_back("--steer");
        std::ostringstream out, err;
        ASSERT_EQ(platform::run_app(args, game_registry(), out, err, autoplay_driver), 0)
            << err.str();
        // The whole of the standard output is parsed, so the game may print nothing there but its
        // JSON.
        nlohmann::json f = nlohmann::json::parse(out.str());
        EXPECT_EQ(f["outcome"], runs[i]["outcome"]);
        EXPECT_EQ(f["distance"].get<int>(), std::stoi(runs[i]["distance"]));
        EXPECT_EQ(f["frames"].get<long long>(), std::stoll(runs[i]["frames"]));
        // The game reports the total held and the tool the gain: a total of 251 matches 250
        // earned.
        EXPECT_EQ(f["money"].get<int>() - 1, std::stoi(runs[i]["money_earned"]))
            << "a new level starts with 1 money";
    }
}

TEST(Balance, UpgradeLevelsReachTheRuns) {
    platform::Asset_paths assets(shipped_assets());
    std::ostringstream err;
    balance::Level_read read = balance::read_level(game_registry(), assets, "Level_1", 1, 1, err);
    ASSERT_TRUE(read.level) << err.str();
    // The three batches differ in one upgrade level at most, so run i of one can be compared with
    // run i of another.
    balance::Batch_settings plain;
    plain.runs = 4;
    balance::Batch_settings rich = plain, strong = plain;
    rich.money_lvl = 5;
    strong.power_lvl = 5;
    auto base = balance::play_runs(game_registry(), assets, *read.level, plain);
    auto more_money = balance::play_runs(game_registry(), assets, *read.level, rich);
    auto more_power = balance::play_runs(game_registry(), assets, *read.level, strong);
    bool power_changed_a_flight = false;
    for (size_t i = 0; i < base.size(); ++i) {
        SCOPED_TRACE("run " + std::to_string(i));
        // The money level changes the pay only: the same flight pays more (factor 1.3, not 1.1).
        EXPECT_EQ(more_money[i].figures.distance, base[i].figures.distance);
        EXPECT_EQ(more_money[i].figures.collision_money, base[i].figures.collision_money);
        // Strictly more in each run, so every base run has to earn enough for the higher factor to
        // show.
        EXPECT_GT(more_money[i].money_earned, base[i].money_earned);
        // One changed distance is enough, since a stronger shot may still end some flights at the
        // same place.
        power_changed_a_flight |= more_power[i].figures.distance != base[i].figures.distance;
    }
    EXPECT_TRUE(power_changed_a_flight) << "a stronger shot flies differently";
}

TEST(Balance, UpgradePricesComeFromTheScenesButtons) {
    // The upgrade buttons are on the end canvases, which Level_1 places from templates.
    Asset_folder copy;
    // The prices are edited in a copy, which leaves the shipped files as they are for other tests.
    copy.copy_from(shipped_assets());
    int changed = 0;
    // A std::function, because the lambda calls itself for the children at every depth.
    std::function<void(platform::Json&)> walk = [&](platform::Json& object) {
        if (object.contains("components"))
            for (platform::Json& c : object["components"])
                if (c["type"] == "Upgrade_button" && c.value("Type_parameter", "") == "Money_lvl") {
                    c["Price_value"] = 120;
                    c["Up_Price_value"] = 30;
                    ++changed;
                }
        if (object.contains("children"))
            for (platform::Json& child : object["children"]) walk(child);
    };
    // Both canvases get the same prices, so the result does not depend on which one the reader
    // takes them from.
    for (const char* file : {"templates/win_canvas.json", "templates/lose_canvas.json"}) {
        std::string why;
        std::optional<platform::Json> canvas = platform::parse_json(copy.read(file), why);
        ASSERT_TRUE(canvas) << file << ": " << why;
        walk(*canvas);
        copy.write(file, canvas->dump(1));
    }
    // Without this, a renamed component or field would leave the prices unedited and the cause of
    // the later failures unclear.
    ASSERT_GT(changed, 0) << "the end canvases have money upgrade buttons";

    // From level n of 2 or more, the money charge is 120 + 30 x (n - 2): 120 at 2, 150 at 3 and
    // 210 at 5. Level 1 pays the plain 120 too. The power charges follow the same rule with 100
    // and a rise of 50, giving 250 at 5.
    struct Case {
        int from_level, power_charge, money_charge;
    };
    // From level 2 on, a button charges one rise less than its label shows.
    for (Case c : {Case{1, 100, 120}, Case{2, 100, 120}, Case{3, 150, 150}, Case{5, 250, 210}}) {
        SCOPED_TRACE("from level " + std::to_string(c.from_level));
        std::ostringstream err;
        balance::Level_read read = balance::read_level(game_registry(), copy.paths(), "Level_1",
                                                       c.from_level, c.from_level, err);
        ASSERT_TRUE(read.level) << err.str();
        EXPECT_EQ(read.level->index_lvl, 1);
        EXPECT_EQ(read.level->next_power.charge, c.power_charge);
        EXPECT_EQ(read.level->next_money.charge, c.money_charge);
        EXPECT_TRUE(read.level->next_money.button_in_scene);
    }
}

TEST(Balance, BadArgumentsExitWith2AndSayWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Covers the ways an argument can fail: a required one missing, a number out of range, text
    // that is no number, an unknown name, a scene that is absent or is no level, and paths that
    // cannot be used.
    const Case cases[] = {
        {{}, "--level NAME or --campaign PROFILES is required"},
        {{"--level", "Level_1", "--runs", "0"}, "bad value '0' for --runs"},
        {{"--level", "Level_1", "--power", "11"}, "bad value '11' for --power"},
        {{"--level", "Level_1", "--money-lvl", "x"}, "bad value 'x' for --money-lvl"},
        {{"--level", "Level_1", "--steer-share", "1.5"}, "bad value '1.5' for --steer-share"},
        {{"--level", "Level_1", "--threads", "0"}, "bad value '0' for --threads"},
        {{"--level", "Level_1", "--fast"}, "unknown argument '--fast'"},
        {{"--level", "Level_9"}, "--level Level_9: no such scene in the build list"},
        {{"--level", "Sandbox"},
         "--level Sandbox: not a level (it has no active Game_administrator)"},
        {{"--level", "Level_1", "--csv", "/nonexistent-folder/t.csv"},
         "--csv /nonexistent-folder/t.csv: cannot be written"},
        {{"--level", "Level_1", "--assets", "/nonexistent-folder"},
         "--assets /nonexistent-folder: not a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        Outcome run = balance_tool(c.args);
        EXPECT_EQ(run.code, 2);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // Errors go to the error stream alone. Even with a table file that cannot be written, no
        // results are printed first.
        EXPECT_EQ(run.out, "");
    }
}

TEST(Balance, ThePlotHoldsEveryRunInEachHistogram) {
    Temp_dir dir;
    Outcome run =
        balance_tool({"--level", "Level_1", "--runs", "6", "--plot", (dir / "plot.svg").string()});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string svg = read_file(dir / "plot.svg");
    // rfind() from position 0 can match only at the very start, so this asks whether the text
    // begins with the XML declaration.
    ASSERT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    // Each bar's tooltip gives its count; the bars of each panel add up to the runs.
    const size_t money_panel = svg.find("Money per run");
    ASSERT_NE(money_panel, std::string::npos);
    const std::regex bar(R"(: (\d+) runs</title>)");
    // Taken by value, so the text lives as long as the iterators that point into it, also when a
    // temporary substr() is passed.
    auto count = [&](std::string part) {
        int total = 0;
        for (std::sregex_iterator it(part.begin(), part.end(), bar), end; it != end; ++it)
            total += std::stoi((*it)[1]);
        return total;
    };
    // Each half has to account for all 6 runs by itself; a run left out of a bar or counted twice
    // changes the sum.
    EXPECT_EQ(count(svg.substr(0, money_panel)), 6);
    EXPECT_EQ(count(svg.substr(money_panel)), 6);
}

}  // namespace

namespace {

// A small campaign's figures, kept as stored constants: a change of the levels, the physics or
// the upgrade prices may change them (then play the command again and store what it prints).
TEST(Balance_campaign, ASmallCampaignPlaysItsLevelsInOrderOnOneStoreAndItsFiguresHold) {
    Temp_dir dir;
    // Only the thread count and the file name vary between calls, so any difference in the results
    // comes from the threads.
    auto play = [&](const char* threads, const std::string& csv) {
        return balance_tool({"--campaign", "skilled,miss-only", "--campaigns", "2",
                             "--campaign-levels", "Level_1,Level_2", "--max-runs", "25",
                             "--threads", threads, "--csv", (dir.path() / csv).string(),
                             "--assets", shipped_assets().string()});
    };
    Outcome one = play("1", "one.csv");
    ASSERT_EQ(one.code, 0) << one.err;
    Outcome two = play("2", "two.csv");
    ASSERT_EQ(two.code, 0) << two.err;
    EXPECT_EQ(read_file(dir.path() / "one.csv"), read_file(dir.path() / "two.csv"))
        << "a campaign's runs follow from the seed and its index, not from the threads";
    // Both skilled campaigns take 3 runs on Level_1, so every figure in this line is 3.0.
    EXPECT_NE(one.out.find("| Level_1 | 3.0, 3.0 (3.0 to 3.0) | 2/2 |"), std::string::npos)
        << one.out;

    const auto rows = read_csv(dir.path() / "one.csv");
    // Two profiles x two campaigns x two levels. It has to stop the test on a mismatch, because
    // the loop below uses the row number as an index into the stored rows.
    ASSERT_EQ(rows.size(), 8u);
    // profile, campaign, level, runs, won, super shots.
    const std::vector<std::vector<std::string>> held = {
        {"skilled", "0", "Level_1", "3", "1", "3"},   {"skilled", "0", "Level_2", "1", "1", "1"},
        {"skilled", "1", "Level_1", "3", "1", "1"},   {"skilled", "1", "Level_2", "3", "1", "3"},
        {"miss-only", "0", "Level_1", "17", "1", "1"}, {"miss-only", "0", "Level_2", "13", "1", "6"},
        {"miss-only", "1", "Level_1", "17", "1", "1"}, {"miss-only", "1", "Level_2", "8", "1", "4"},
    };
    // Every stored row is won and none comes near the cap of 25 runs, so the cap does not shape
    // these figures.
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& row = rows[i];
        EXPECT_EQ((std::vector<std::string>{row.at("profile"), row.at("campaign"),
                                            row.at("level"), row.at("runs"), row.at("won"),
                                            row.at("super_shots")}),
                  held[i]);
    }
    // Worked by hand: every normal shot widens the window by 0.04 from 0.3 + 0.04 (a new game's
    // level 1). The miss-only player's 17th shot on Level_1 finds it at 0.3 + 0.04 x 17 = 0.98,
    // which leaves no room to miss outside it: its first super shot, and on this course a win.
    EXPECT_EQ(rows[4].at("runs"), "17");
    // Row 4 is the first miss-only row, after the four skilled ones.
    EXPECT_EQ(rows[4].at("super_shots"), "1");
}

// One unknown name in the list is enough to refuse the whole command, although the profile before
// it is valid.
TEST(Balance_campaign, AnUnknownProfileIsABadArgument) {
    Outcome run = balance_tool({"--campaign", "skilled,lucky", "--assets",
                                shipped_assets().string()});
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find("no profile 'lucky'"), std::string::npos) << run.err;
}

}  // namespace

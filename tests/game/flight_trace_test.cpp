/*
 * Checks the CSV that --trace writes during a Level_1 autoplay: its header, the order of its
 * frames, the events along the way, and that tracing leaves the printed figures as they were. A
 * second test covers the refusals, a file that cannot be created and --trace without an autoplay.
 * autoplay() captures the exit code and both output streams, and rows_of() reduces the file to the
 * columns the tests read.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "commands/app_commands.h"
#include "game/autoplay.h"
#include "game/game_types.h"
#include "support/asset_folder.h"
#include "support/command_outcome.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

using namespace platform;

namespace {

// Four of the eight columns: frame (cell 0), z (4), event (6) and object (7).
struct Csv_row {
    long long frame;
    double z;
    std::string event, object;
};

// Skips the header without looking at it, so the caller checks it first. Commas are plain
// separators here, with no quoting, and a number that does not parse throws.
std::vector<Csv_row> rows_of(const std::string& csv) {
    std::vector<Csv_row> out;
    std::istringstream in(csv);
    std::string line;
    std::getline(in, line);  // the header
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream cut(line);
        // getline yields no cell after a trailing comma: a row ending in ",," for no event and no
        // object gives seven cells, not eight. The padding below makes cells[7] valid for such
        // rows.
        for (std::string cell; std::getline(cut, cell, ',');) cells.push_back(cell);
        while (cells.size() < 8) cells.emplace_back();
        out.push_back({std::stoll(cells[0]), std::stod(cells[4]), cells[6], cells[7]});
    }
    return out;
}

test_support::Command_outcome autoplay(const std::vector<std::string>& extra,
                                       const test_support::Temp_dir& data) {
    std::vector<std::string> args{"--headless", "--scene",    "Level_1",
                                  "--autoplay", "--data-dir", data.path().string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return test_support::capture_command([&](std::ostream& out, std::ostream& err) {
        return run_app(args, game_registry(), out, err, autoplay_driver);
    });
}

TEST(Flight_trace, TheAutoplaysRunIsWrittenFrameByFrameWithItsEventsAndUnchangedFigures) {
    // Separate folders, since progress saved by the plain run would change the traced one's
    // figures.
    test_support::Temp_dir plain_data, traced_data;
    const auto plain = autoplay({}, plain_data);
    const std::filesystem::path file = traced_data.path() / "run.csv";
    const auto traced = autoplay({"--trace", file.string()}, traced_data);
    ASSERT_EQ(traced.code, 0) << traced.err;
    EXPECT_EQ(traced.out, plain.out) << "tracing changes nothing in the run";

    const std::string csv = test_support::read_file(file);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    ASSERT_EQ(csv.rfind("frame,seconds,x,y,z,speed,event,object\n", 0), 0u) << csv.substr(0, 80);
    const std::vector<Csv_row> rows = rows_of(csv);
    ASSERT_GT(rows.size(), 100u);
    EXPECT_EQ(rows.front().event, "launch");
    EXPECT_EQ(rows.front().object, "Figure");
    // Level_1's figure starts at z 2.2 under the cannon; the shot pays the first coin at z 22.
    EXPECT_NEAR(rows.front().z, 2.2, 0.01);
    std::vector<std::string> events;
    // Starts at 1 to compare each row with the one before, which also keeps the launch row out of
    // events. Equal frames are allowed, as one frame may have several rows.
    for (size_t i = 1; i < rows.size(); ++i) {
        EXPECT_GE(rows[i].frame, rows[i - 1].frame);
        if (!rows[i].event.empty()) events.push_back(rows[i].event + " " + rows[i].object);
    }
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "pay Coin_1");
    EXPECT_NE(std::find(events.begin(), events.end(), "push Trampoline_1"), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), "finish Finish/Line"), events.end());
    // The trailing space belongs to the joined text: a win row names no object.
    EXPECT_NE(std::find(events.begin(), events.end(), "win "), events.end());
}

TEST(Flight_trace, ATraceThatCannotBeWrittenFailsAndNeedsAnAutoplayOrTheEditor) {
    test_support::Temp_dir data;
    // The parent folders do not exist, so the trace file cannot be created. This is a failure,
    // whereas the missing --autoplay below is a usage error with its own exit code.
    const auto run = autoplay({"--trace", (data.path() / "no/such/folder/run.csv").string()}, data);
    EXPECT_EQ(run.code, k_exit_failure);
    const auto alone = test_support::capture_command([&](std::ostream& out, std::ostream& err) {
        return run_app({"--headless", "--trace", "x.csv"}, game_registry(), out, err,
                       autoplay_driver);
    });
    EXPECT_EQ(alone.code, k_exit_usage);
    EXPECT_NE(alone.err.find("--trace goes with --autoplay"), std::string::npos) << alone.err;
}

}  // namespace

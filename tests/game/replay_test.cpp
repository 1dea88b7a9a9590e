/*
 * Records headless runs of the app to a file, replays them, and compares the replay's output and
 * exit code with those of the recorded run. Each call is a complete app run, so what one run hands
 * to the next goes through files in a temporary folder: the data folder and the recording. Several
 * tests then edit the recording or the assets between the two runs to provoke one particular
 * result: diverged, stale or unusable.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/autoplay.h"
#include "game/game_types.h"
#include "commands/app_commands.h"
#include "platform/assets/json_file.h"
#include "platform/store/settings_store.h"
#include "support/asset_folder.h"
#include "support/command_outcome.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace {

using test_support::read_file;
using test_support::write_file;

using test_support::Asset_folder;
using test_support::shipped_assets;
using test_support::Temp_dir;

using Outcome = test_support::Command_outcome;

// Calls the app's entry point directly and returns its exit code with the captured out and err
// text, which the tests compare.
Outcome ragshot(std::vector<std::string> args) {
    return test_support::capture_command([&](std::ostream& out, std::ostream& err) {
        return platform::run_app(args, game_registry(), out, err, autoplay_driver);
    });
}

platform::Json read_json(const std::filesystem::path& file) {
    std::string why;
    std::optional<platform::Json> j = platform::parse_json(read_file(file), why);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function must
    // return one. On a parse failure the caller goes on with a null Json.
    EXPECT_TRUE(j) << why;
    return j ? *j : platform::Json();
}

// A steered autoplay run on Level_1, recorded in a data folder that already holds a played run,
// so that the recording starts from saved progress.
struct Recorded_run {
    // Declared before the recording's path, which is built from it: members are initialised in the
    // order of declaration.
    Temp_dir dir;
    std::filesystem::path file = dir / "run.replay";
    Outcome run;

    Recorded_run() {
        const std::string data = (dir / "data").string();
        ragshot(
            {"--headless", "--scene", "Level_1", "--autoplay", "--seed", "5", "--data-dir", data});
        // Uses the same data folder as the run above but another seed, so a seed of 11 in the
        // recording shows that it belongs to this run.
        run = ragshot({"--headless", "--scene", "Level_1", "--autoplay", "--seed", "11", "--aim",
                       "0.2", "--steer", "--data-dir", data, "--record", file.string()});
    }
};

TEST(Replay, ARecordedAutoplayRunReplaysToTheSameFiguresAndKeepsNothing) {
    Recorded_run recorded;
    ASSERT_EQ(recorded.run.code, 0) << recorded.run.err;
    platform::Json file = read_json(recorded.file);
    EXPECT_EQ(file["engine_version"], "0.1.0");
    EXPECT_EQ(file["seed"], 11);
    EXPECT_GT(file["events"].size(), 10u) << "the fire press and the steering drags";
    EXPECT_FALSE(file["settings"].empty()) << "the first run's saved money and shot count";

    // Read after the recorded run and before the replay, so it holds the money that the replay
    // must leave alone.
    platform::Settings_store before;
    ASSERT_TRUE(before.open(recorded.dir / "data" / "settings.sqlite"));
    const int money = before.get_int("Money_value1", -1);

    Outcome replay = ragshot({"--headless", "--replay", recorded.file.string()});
    EXPECT_EQ(replay.code, 0) << replay.err;
    EXPECT_EQ(replay.out, recorded.run.out);
    EXPECT_NE(replay.out.find("\"outcome\""), std::string::npos) << replay.out;

    platform::Settings_store after;
    ASSERT_TRUE(after.open(recorded.dir / "data" / "settings.sqlite"));
    EXPECT_EQ(after.get_int("Money_value1", -1), money) << "a replay saves no progress";

    // From a new game's store the same input is another run: the recorded settings matter.
    platform::Json fresh = file;
    // Only the settings are emptied; the seed, the events and the expected output stay. A
    // divergence therefore comes from the saved progress.
    fresh["settings"] = platform::Json::array();
    write_file(recorded.dir / "fresh.replay", fresh.dump());
    Outcome other = ragshot({"--headless", "--replay", (recorded.dir / "fresh.replay").string()});
    EXPECT_EQ(other.code, platform::k_exit_replay_diverged) << other.out;
}

TEST(Replay, AScriptedRunReplaysToTheSameSceneDump) {
    Temp_dir dir;
    const std::string file = (dir / "tap.replay").string();
    Outcome run =
        ragshot({"--headless", "--scene", "Level_1", "--input", "20 tap Fire_button", "--frames",
                 "150", "--dump-scene", "--data-dir", (dir / "data").string(), "--record", file});
    ASSERT_EQ(run.code, 0) << run.err;
    platform::Json recording = read_json(file);
    // One scripted tap becomes two events, the release one frame after the press. The frames are
    // compared with each other, so the test does not depend on how the script's frame 20 is
    // numbered in the recording.
    ASSERT_EQ(recording["events"].size(), 2u) << "the tap as its press and release";
    EXPECT_EQ(recording["events"][0]["type"], "pointer_down");
    EXPECT_EQ(recording["events"][1]["frame"], recording["events"][0]["frame"].get<int>() + 1);

    Outcome replay = ragshot({"--headless", "--replay", file});
    EXPECT_EQ(replay.code, 0) << replay.err;
    EXPECT_EQ(replay.out, run.out) << "the live scene after 150 frames, body poses included";
}

TEST(Replay, AStaleRecordingIsRefusedNamingWhatChanged) {
    Recorded_run recorded;
    ASSERT_EQ(recorded.run.code, 0) << recorded.run.err;
    struct Case {
        std::string what, file, message;
    };
    const Case cases[] = {
        {"scene", "scenes/Level_1.json", "scenes/Level_1.json has changed"},
        {"template", "templates/figure.json", "templates/figure.json has changed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new copy for each case, so that only the file under test differs from the recorded
        // assets.
        Asset_folder copy;
        copy.copy_from(shipped_assets());
        // A trailing newline changes the file's bytes but not what its JSON means, so even an edit
        // without effect on the game makes the recording stale.
        copy.write(c.file, copy.read(c.file) + "\n");
        Outcome replay = ragshot(
            {"--headless", "--replay", recorded.file.string(), "--assets", copy.root().string()});
        EXPECT_EQ(replay.code, platform::k_exit_stale_replay);
        EXPECT_NE(replay.err.find(c.message), std::string::npos) << replay.err;
        // Empty output shows that the refusal printed no figures from a run.
        EXPECT_EQ(replay.out, "");
    }

    // The assets are the shipped ones again here, so the version alone makes this recording stale.
    platform::Json file = read_json(recorded.file);
    file["engine_version"] = "0.0.1";
    write_file(recorded.dir / "old.replay", file.dump());
    Outcome old = ragshot({"--headless", "--replay", (recorded.dir / "old.replay").string()});
    EXPECT_EQ(old.code, platform::k_exit_stale_replay);
    EXPECT_NE(old.err.find("recorded with engine version 0.0.1, this is version 0.1.0"),
              std::string::npos)
        << old.err;
}

TEST(Replay, AReplayThatDivergesSaysSo) {
    Recorded_run recorded;
    ASSERT_EQ(recorded.run.code, 0) << recorded.run.err;
    platform::Json file = read_json(recorded.file);
    // Without the fire press the cannon never shoots.
    platform::Json events = platform::Json::array();
    for (auto& e : file["events"])
        if (e["pointer"] != 2) events.push_back(e);
    // Makes sure that the filter removed something. Otherwise the edited file would hold the same
    // input and the replay would have no reason to diverge.
    ASSERT_LT(events.size(), file["events"].size());
    file["events"] = events;
    write_file(recorded.dir / "edited.replay", file.dump());
    Outcome replay = ragshot({"--headless", "--replay", (recorded.dir / "edited.replay").string()});
    EXPECT_EQ(replay.code, platform::k_exit_replay_diverged);
    EXPECT_NE(replay.err.find("the replay diverged from the recording"), std::string::npos)
        << replay.err;
    // The error text repeats the recorded output, so the two results can be compared without
    // opening the recording.
    EXPECT_NE(replay.err.find("recorded: " + recorded.run.out), std::string::npos) << replay.err;
}

TEST(Replay, BadRecordingsAndArgumentsExitWith2) {
    Temp_dir dir;
    struct Case {
        std::string text, message;
    };
    // The cases go from the outside in: text that is not JSON, JSON without a format number, an
    // unknown format, then complete format 1 recordings with one bad field each. Events are
    // counted from 1 in the message, so the first entry of the array is "event 1". The line breaks
    // inside the raw strings fall between JSON tokens and do no harm.
    const Case files[] = {
        {"not json", "malformed JSON"},
        {"{\"seed\": 1}", "no 'replay' format number"},
        {"{\"replay\": 9}", "format 9 is not the one this program reads"},
        {R"({"replay":1,"engine_version":"0.1.0","scene":"Level_1","output":"","seed":1,
             "frames":10,"dump_scene":false,"autoplay":null,"files":[],"settings":[],
             "events":[{"frame":3,"type":"key_down","key":"Nokey"}]})",
         "event 1: unknown key 'Nokey'"},
        {R"({"replay":1,"engine_version":"0.1.0","scene":"Level_1","output":"","seed":1,
             "frames":-4,"dump_scene":false,"autoplay":null,"files":[],"settings":[],"events":[]})",
         "'frames' must be a whole number from 0"},
    };
    for (const Case& c : files) {
        SCOPED_TRACE(c.text);
        write_file(dir / "bad.replay", c.text);
        Outcome replay = ragshot({"--headless", "--replay", (dir / "bad.replay").string()});
        EXPECT_EQ(replay.code, platform::k_exit_usage);
        EXPECT_NE(replay.err.find("not a usable recording: " + c.message), std::string::npos)
            << replay.err;
    }
    // These cover the command line around a recording: a file that was never written, options
    // given together with a replay, a replay without the headless option, and a recording path in
    // a folder that does not exist.
    const std::vector<std::string> arguments[] = {
        {"--headless", "--replay", (dir / "missing.replay").string()},
        {"--headless", "--replay", (dir / "bad.replay").string(), "--seed", "3"},
        {"--headless", "--replay", (dir / "bad.replay").string(), "--data-dir",
         dir.path().string()},
        {"--replay", (dir / "bad.replay").string()},
        {"--headless", "--scene", "Level_1", "--record", "/nonexistent-folder/x.replay"},
    };
    for (const auto& args : arguments) {
        SCOPED_TRACE(::testing::PrintToString(args));
        Outcome run = ragshot(args);
        EXPECT_EQ(run.code, platform::k_exit_usage);
        // The wording is left open here; the run must only say something on err.
        EXPECT_FALSE(run.err.empty());
    }
}

}  // namespace

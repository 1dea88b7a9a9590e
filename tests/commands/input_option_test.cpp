/*
 * Feeds scripted input to headless runs, given on the command line, in a file or through a pipe,
 * and checks what it does to the game and how bad input is refused. The effect of a tap is read
 * from the scene dump that the run prints, by looking up the state of the menu. The later tests
 * push files and streams past the limits on events and bytes, and expect exit code 2 with a
 * message that names the limit.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "game/game_types.h"
#include "commands/app_commands.h"
#include "ragshot_run.h"
#include "platform/assets/json_file.h"
#include "support/temp_dir.h"

using namespace platform;
using test_support::Temp_dir;

namespace {

using app_test::Outcome;
using app_test::ragshot;

// The Interface_administrator of the dumped Hud object.
const Json* interface_of(const Json& dump) {
    // Looks in the first scene of the dump. The pointer returned refers into the dump and is valid
    // only as long as it lives; null means that the object or its component was not found.
    for (const Json& object : dump["scenes"][0]["objects"])
        if (object["name"] == "Hud")
            for (const Json& c : object["components"])
                if (c["type"] == "Interface_administrator") return &c;
    return nullptr;
}

TEST(Input_option, AScriptedTapPressesAButtonOfAHeadlessRun) {
    Temp_dir data;
    auto run = [&](std::vector<std::string> extra) {
        std::vector<std::string> args{
            "--headless", "--scene",      "Level_1",    "--frames",
            "5",          "--dump-scene", "--data-dir", data.path().string()};
        // The extra arguments go last so that they can override the ones above: a second --frames
        // replaces the 5.
        args.insert(args.end(), extra.begin(), extra.end());
        Outcome o = ragshot(args);
        EXPECT_EQ(o.code, 0) << o.err;
        std::string why;
        std::optional<Json> dump = parse_json(o.out, why);
        EXPECT_TRUE(dump) << why;
        // A dump that cannot be read or lacks the component is recorded as a failure, and the
        // false returned afterwards merely lets the test go on without a null dereference.
        const Json* ui = dump ? interface_of(*dump) : nullptr;
        EXPECT_NE(ui, nullptr);
        return ui ? (*ui)["Game_menu_bool"].get<bool>() : false;
    };
    // The menu is closed without input, so the true of the next check must come from the tap.
    EXPECT_FALSE(run({}));
    EXPECT_TRUE(run({"--input", "2 tap Menu_button"}));

    // The unnamed stream is closed at the end of this statement, so the file is complete before a
    // run opens it.
    std::ofstream(data / "input.txt")
        << "# open the menu, then resume\n2 tap Menu_button\n4 tap Resume_button\n";
    EXPECT_FALSE(run({"--input-file", (data / "input.txt").string()}));
    EXPECT_TRUE(run({"--input-file", (data / "input.txt").string(), "--frames", "4"}))
        << "a later --frames wins: the run ends before the resume is released";
}

TEST(Input_option, BadScriptsAndMisuseExitWithTwoAndAMessage) {
    Temp_dir data;
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--screenshot", "never.png", "--input", "2 key_down Spce"},
         "--input: input script entry 1 (\"2 key_down Spce\"): unknown key 'Spce'"},
        {{"--headless", "--input", "1 key x", "--input-file", "f"}, "give one"},
        {{"--headless", "--input", "2 key_down Spce"},
         "--input: input script entry 1 (\"2 key_down Spce\"): unknown key 'Spce'"},
        {{"--headless", "--input-file", "/no/such/file"},
         "--input-file /no/such/file: no such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<std::string> args = c.args;
        // Each case gets a temporary data folder, so that none of them touches the player's own.
        args.insert(args.end(), {"--data-dir", data.path().string()});
        Outcome run = ragshot(args);
        EXPECT_EQ(run.code, 2);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

TEST(Input_option, InputFilesAndRecordingsAreBoundedInEventsAndSize) {
    Temp_dir dir;
    Temp_dir data;
    // 50,000 presses are 100,000 events, the most a script holds; in falling frame order, the
    // worst for sorting.
    std::string at_limit;
    // Each line makes a press on frame 2*i and a release on the frame after. The first line
    // written, i = 50000, gives frames 100000 and 100001; the last, i = 1, gives 2 and 3. Sorted,
    // the events therefore run from frame 2 to 100001.
    for (int i = 50000; i >= 1; --i) at_limit += std::to_string(2 * i) + " key A\n";
    auto parsed = Input_script::parse(at_limit);
    ASSERT_TRUE(parsed.script) << parsed.error;
    EXPECT_EQ(parsed.script->entries().size(), 100000u);
    EXPECT_EQ(parsed.script->entries().front().frame, 2);
    EXPECT_EQ(parsed.script->entries().back().frame, 100001);

    // key_down is a single event, so this line takes the script exactly one past its limit. It is
    // entry 50001 because entries are counted by line, not by event.
    std::ofstream(dir / "over.txt") << at_limit << "1 key_down B\n";
    Outcome over = ragshot({"--headless", "--frames", "1", "--data-dir", data.path().string(),
                            "--input-file", (dir / "over.txt").string()});
    EXPECT_EQ(over.code, 2);
    EXPECT_NE(over.err.find("input script entry 50001 (\"1 key_down B\"): the script has more "
                            "than 100000 events, the most it may hold"),
              std::string::npos)
        << over.err;

    // 16 MiB and a byte, of comment lines.
    std::string big((16u << 20) + 1, '#');
    big[100] = '\n';
    // The same bytes go under both names. They are not JSON, yet the replay must complain of the
    // size, so the size has to be checked before the content is parsed.
    for (const char* name : {"big.txt", "big.json"}) std::ofstream(dir / name) << big;
    Outcome file = ragshot({"--headless", "--frames", "1", "--data-dir", data.path().string(),
                            "--input-file", (dir / "big.txt").string()});
    EXPECT_EQ(file.code, 2);
    EXPECT_NE(file.err.find("big.txt: is 16777217 bytes, more than the 16777216 it may have"),
              std::string::npos)
        << file.err.substr(0, 300);
    Outcome replay = ragshot({"--headless", "--replay", (dir / "big.json").string()});
    EXPECT_EQ(replay.code, 2);
    EXPECT_NE(replay.err.find("big.json: is 16777217 bytes, more than the 16777216 it may have"),
              std::string::npos)
        << replay.err.substr(0, 300);

    // A stream has no size to ask: one byte past the bound is read, then it is refused (it used
    // to be read to 2.1 GB and end in SIGABRT).
    for (const char* option : {"--input-file", "--replay"}) {
        SCOPED_TRACE(option);
        std::vector<std::string> args{"--headless", option, "/dev/zero"};
        // Turning one side into a std::string compares the text; two plain char pointers would
        // compare addresses.
        if (option == std::string("--input-file"))
            args.insert(args.end(), {"--frames", "1", "--data-dir", data.path().string()});
        Outcome zero = ragshot(args);
        EXPECT_EQ(zero.code, 2);
        EXPECT_NE(zero.err.find("/dev/zero: holds more than the 16777216 bytes it may have"),
                  std::string::npos)
            << zero.err.substr(0, 300);
    }
}

TEST(Input_option, AScriptFromAPipeIsReadToItsEnd) {
    Temp_dir dir;
    Temp_dir data;
    const std::filesystem::path pipe = dir / "script";
    // Asserted before the thread starts, because leaving the test with a thread not yet joined
    // would end the whole process.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Opening a pipe for writing blocks until something opens it for reading, so the writer needs
    // its own thread while the run reads. When the stream closes, the reader sees the end of the
    // script.
    std::thread writer([&] { std::ofstream(pipe) << "1 key A\n2 key B\n"; });
    Outcome run = ragshot({"--headless", "--frames", "3", "--data-dir", data.path().string(),
                           "--input-file", pipe.string()});
    writer.join();
    EXPECT_EQ(run.code, 0) << run.err;
}

}  // namespace

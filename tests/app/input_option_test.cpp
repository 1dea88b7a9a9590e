/*
 * Runs the ragshot command line in this process and checks the options that feed it scripted
 * input. The first test taps buttons in a headless run and reads the effect from the scene dump in
 * the run's output; the second passes faulty scripts and option mixes and expects exit code 2 with
 * a message on the error stream. Both give the run a temporary data folder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/game_types.h"
#include "platform/app/app_commands.h"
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
    for (const Json& object : dump["scenes"][0]["objects"])
        if (object["name"] == "Hud")
            for (const Json& c : object["components"])
                if (c["type"] == "Interface_administrator") return &c;
    // A dump without the object or component gives null, which the caller turns into a failed
    // expectation.
    return nullptr;
}

TEST(Input_option, AScriptedTapPressesAButtonOfAHeadlessRun) {
    Temp_dir data;
    auto run = [&](std::vector<std::string> extra) {
        std::vector<std::string> args{
            "--headless", "--scene",      "Level_1",    "--frames",
            "5",          "--dump-scene", "--data-dir", data.path().string()};
        // The extra arguments go last, so that a repeated option such as --frames overrides the 5
        // given above.
        args.insert(args.end(), extra.begin(), extra.end());
        Outcome o = ragshot(args);
        EXPECT_EQ(o.code, 0) << o.err;
        std::string why;
        std::optional<Json> dump = parse_json(o.out, why);
        EXPECT_TRUE(dump) << why;
        // The pointer leads into dump, so the flag is read before dump goes out of scope.
        const Json* ui = dump ? interface_of(*dump) : nullptr;
        EXPECT_NE(ui, nullptr);
        return ui ? (*ui)["Game_menu_bool"].get<bool>() : false;
    };
    EXPECT_FALSE(run({}));
    EXPECT_TRUE(run({"--input", "2 tap Menu_button"}));

    std::ofstream(data / "input.txt")
        << "# open the menu, then resume\n2 tap Menu_button\n4 tap Resume_button\n";
    // Within 5 frames the tap at frame 2 opens the menu and the tap at frame 4 closes it again.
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
    // The first case has no --headless, yet its script error is expected just the same.
    const Case cases[] = {
        {{"--screenshot", "never.png", "--input", "2 key_down Spce"},
         "--input: input script entry 1 (\"2 key_down Spce\"): unknown key 'Spce'"},
        {{"--headless", "--input", "1 key x", "--input-file", "f"}, "give one"},
        {{"--headless", "--input", "2 key_down Spce"},
         "--input: input script entry 1 (\"2 key_down Spce\"): unknown key 'Spce'"},
        {{"--headless", "--input-file", "/no/such/file"},
         "--input-file /no/such/file: cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--data-dir", data.path().string()});
        Outcome run = ragshot(args);
        EXPECT_EQ(run.code, 2);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

}  // namespace

/*
 * Runs the whole app in this process and compares what it prints and returns when its assets come
 * from a pack file and when they come from the folder the pack was built from. The folder's result
 * serves as the expected value, so the game's content can change without these tests changing. A
 * second test checks the exit code and the exact error text for a file that is not a pack.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "game/autoplay.h"
#include "game/game_types.h"
#include "commands/app_commands.h"
#include "platform/assets/asset_reader.h"
#include "support/asset_folder.h"
#include "support/command_outcome.h"
#include "support/env_override.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace pack_play {

using Pack_outcome = test_support::Command_outcome;

Pack_outcome run_ragshot(std::vector<std::string> args) {
    return test_support::capture_command([&](std::ostream& out, std::ostream& err) {
        return platform::run_app(args, game_registry(), out, err, autoplay_driver);
    });
}

// The shipped game, packed as a phone package carries it, plays exactly as from the folder.
TEST(Pack_play, TheShippedAssetsValidateAndPlayLevel1FromAPackAsFromTheFolder) {
    test_support::Temp_dir dir;
    std::string error;
    auto pack = platform::build_asset_pack(test_support::shipped_assets(), error);
    ASSERT_TRUE(pack) << error;
    const std::string pack_file = (dir / "game.pak").string();
    test_support::write_file(pack_file, *pack);

    auto play = [&](const std::string& assets) {
        // Each run gets its own empty data folder, so the second cannot start from progress the
        // first one saved. With the same seed as well, the asset source is what differs between
        // them.
        test_support::Temp_dir data;
        // Whatever looks for the default assets finds them where this run's are.
        test_support::Env_override env("RAGSHOT_ASSETS", assets);
        return run_ragshot({"--headless", "--scene", "Level_1", "--autoplay", "--seed", "7",
                            "--assets", assets, "--data-dir", data.path().string()});
    };
    Pack_outcome folder = play(test_support::shipped_assets().string());
    Pack_outcome packed = play(pack_file);
    ASSERT_EQ(folder.code, 0) << folder.err;
    ASSERT_EQ(packed.code, 0) << packed.err;
    EXPECT_EQ(packed.out, folder.out);
    EXPECT_NE(packed.out.find("\"scene\":\"Level_1\""), std::string::npos) << packed.out;
    EXPECT_EQ(packed.err, folder.err);

    // The pack validates every scene and template that the folder holds.
    const std::string folder_root = test_support::shipped_assets().string();
    Pack_outcome folder_valid = run_ragshot({"--validate", "--assets", folder_root});
    Pack_outcome valid = run_ragshot({"--validate", "--assets", pack_file});
    EXPECT_EQ(valid.code, 0) << valid.err;
    std::string expected = folder_valid.out;
    // The replace below needs this match: with npos as its position it would throw instead of
    // failing the test.
    ASSERT_NE(expected.find(folder_root + ": no errors"), std::string::npos) << expected;
    // Only the path is swapped and the text around it stays: "/a/assets: no errors" becomes
    // "/tmp/x/game.pak: no errors". Searching with the suffix avoids changing another mention of
    // the folder.
    expected.replace(expected.find(folder_root + ": no errors"), folder_root.size(), pack_file);
    EXPECT_EQ(valid.out, expected);
}

TEST(Pack_play, ABrokenPackIsABadArgumentNamingTheFault) {
    test_support::Temp_dir dir;
    test_support::write_file(dir / "game.pak", "RSPACK1\n\x05");
    Pack_outcome run = run_ragshot({"--validate", "--assets", (dir / "game.pak").string()});
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err, "ragshot: --assets " + (dir / "game.pak").string() +
                           ": not an asset pack (it does not begin with the pack mark)\n");
}

}  // namespace pack_play

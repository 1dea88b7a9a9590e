/*
 * Runs the game's command line in this process where SDL can open no usable window, and checks the
 * fallback to a headless run, where progress is saved and how a screenshot fails.
 * Only_video_driver sets the environment first and must outlive the run; ragshot then returns the
 * exit code and both streams, on which the tests do their checks. Player data goes to temporary
 * folders throughout.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "game/autoplay.h"
#include "game/game_types.h"
#include "commands/app_commands.h"
#include "support/env_override.h"
#include "support/file_bytes.h"
#include "support/returning_player.h"
#include "support/temp_dir.h"

using namespace platform;
using test_support::Temp_dir;

namespace {

// SDL sees only the video driver given, whatever display this machine has.
class Only_video_driver {
  public:
    explicit Only_video_driver(const char* driver) {
        // Copied into a string before setenv, which may invalidate the pointer that getenv
        // returned.
        if (const char* old = std::getenv("SDL_VIDEODRIVER")) previous_ = old;
        setenv("SDL_VIDEODRIVER", driver, 1);
    }
    ~Only_video_driver() {
        // Empty stands for "was not set", so a variable that held an empty string is also unset
        // here.
        if (previous_.empty())
            unsetenv("SDL_VIDEODRIVER");
        else
            setenv("SDL_VIDEODRIVER", previous_.c_str(), 1);
    }

  private:
    std::string previous_;
};

struct Window_run {
    int code;
    std::string out, err;
};

// The autoplay driver is a parameter so that a test can pass {} and see what the command does
// without one.
Window_run ragshot(std::vector<std::string> args, const Autoplay_driver& autoplay) {
    std::ostringstream out, err;
    int code = run_app(args, game_registry(), out, err, autoplay);
    return {code, out.str(), err.str()};
}

TEST(Window_command, WithoutADisplayThePlainCommandSaysSoAndPlaysTheFirstLevelHeadless) {
    Only_video_driver offscreen("offscreen");
    Temp_dir data;
    Window_run run = ragshot({"--data-dir", data.path().string()}, autoplay_driver);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.err.find("no display to open a window on"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("playing Level_1 without a window instead"), std::string::npos);
    EXPECT_NE(run.err.find("to see the window without a display, run the game under xvfb-run -a, "
                           "or write a frame as a picture with --screenshot FILE"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.out.find("\"scene\":\"Level_1\""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"outcome\":"), std::string::npos) << "the run's figures";

    // The same command with an empty driver has nothing to play the level with, so it must fail
    // and say why.
    Window_run without = ragshot({"--data-dir", data.path().string()}, {});
    EXPECT_EQ(without.code, 1);
    EXPECT_NE(without.err.find("no autoplay"), std::string::npos) << without.err;
}

// The folder named in "... the scratch folder DIR, removed ..."; empty when not named.
std::filesystem::path scratch_folder_named(const std::string& err) {
    const std::string before = "the scratch folder ";
    const size_t at = err.find(before);
    if (at == std::string::npos) return {};
    // With the phrase at 5, its 19 characters put the folder's start at 24; for "/tmp/a, removed"
    // the comma is at 30, so 6 characters are taken. If ", removed" does not follow, the length
    // runs past the end and substr returns the rest of the text.
    const size_t from = at + before.size();
    return err.substr(from, err.find(", removed", from) - from);
}

// XDG_DATA_HOME points at a temporary home holding a returning player's store, so a run that wrote
// to the default place would change that store and be noticed.
TEST(Window_command, AHeadlessRunWithoutADataFolderLeavesThePlayersProgressAlone) {
    Only_video_driver offscreen("offscreen");
    Temp_dir home;
    test_support::Env_override xdg("XDG_DATA_HOME", home.path().string());
    const std::filesystem::path store = home / "ragshot" / "settings.sqlite";
    test_support::make_returning_player(home / "ragshot");
    const std::string saved = test_support::read_file(store);
    // An empty string here would make the later comparison pass without proving anything.
    ASSERT_FALSE(saved.empty());

    // The plain command without a display, and a headless autoplay, each win money on Level_1.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"--headless", "--scene", "Level_1", "--autoplay"}}) {
        SCOPED_TRACE(args.empty() ? "ragshot" : "ragshot --headless --autoplay");
        Window_run run = ragshot(args, autoplay_driver);
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_NE(run.out.find("\"outcome\":"), std::string::npos) << run.out;
        const std::filesystem::path scratch = scratch_folder_named(run.err);
        // Has to stop the test: an empty path does not exist either, so the check for the folder's
        // removal would pass for no reason.
        ASSERT_FALSE(scratch.empty()) << "it says where it plays: " << run.err;
        EXPECT_NE(run.err.find("leaves the player's own progress as it is"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(scratch)) << "removed at the end";
        // The whole file is compared as bytes, so a write that alters any part of the store shows,
        // not just a change in the money.
        EXPECT_EQ(test_support::read_file(store), saved) << "the player's store is unchanged";
        EXPECT_FALSE(std::filesystem::exists(home / "ragshot" / "analytics.jsonl"));
    }

    // Given a folder, the run keeps its progress there and names no scratch folder.
    Temp_dir data;
    // The same autoplay as in the loop, now with --data-dir. The store must be there after the
    // run, unlike the scratch folder, which is removed.
    Window_run kept = ragshot({"--headless", "--scene", "Level_1", "--autoplay", "--data-dir",
                               data.path().string()},
                              autoplay_driver);
    EXPECT_EQ(kept.code, 0) << kept.err;
    EXPECT_TRUE(scratch_folder_named(kept.err).empty()) << kept.err;
    EXPECT_TRUE(std::filesystem::exists(data / "settings.sqlite"));
}

// The dummy driver gives no OpenGL to draw the frame with. Unlike the plain command, a screenshot
// has no headless run to fall back on, so it exits with 1, names the option with its file and
// leaves no picture behind.
TEST(Window_command, AScreenshotWithoutOpenGLFailsNamingTheWayOut) {
    Only_video_driver dummy("dummy");
    Temp_dir data;
    Window_run run =
        ragshot({"--screenshot", (data / "x.png").string(), "--data-dir", data.path().string()},
                autoplay_driver);
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("--screenshot " + (data / "x.png").string()), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("run it under xvfb-run -a"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(data / "x.png"));
}

}  // namespace

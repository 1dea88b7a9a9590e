#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "game/autoplay.h"
#include "game/game_types.h"
#include "commands/app_commands.h"
#include "support/temp_dir.h"

using namespace platform;
using test_support::Temp_dir;

namespace {

// SDL sees only the video driver given, whatever display this machine has.
class Only_video_driver {
  public:
    explicit Only_video_driver(const char* driver) {
        if (const char* old = std::getenv("SDL_VIDEODRIVER")) previous_ = old;
        setenv("SDL_VIDEODRIVER", driver, 1);
    }
    ~Only_video_driver() {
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
    EXPECT_NE(run.out.find("\"scene\":\"Level_1\""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"outcome\":"), std::string::npos) << "the run's figures";

    Window_run without = ragshot({"--data-dir", data.path().string()}, {});
    EXPECT_EQ(without.code, 1);
    EXPECT_NE(without.err.find("no autoplay"), std::string::npos) << without.err;
}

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

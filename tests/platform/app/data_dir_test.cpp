/*
 * Checks how the folder for the application's data is chosen and created. The first test gives
 * resolve_data_dir an override and a faked environment and compares the path that comes back. The
 * second lets prepare_data_dir create the folder or fail, then compares its result with the disk
 * and with the captured log.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "platform/app/data_dir.h"
#include "platform/base/log.h"
#include "support/temp_dir.h"
#include "support/env_override.h"

using namespace platform;
using test_support::Temp_dir;
namespace fs = std::filesystem;

namespace {

using test_support::Env_override;


TEST(Data_dir, TheOverrideWinsThenXdgDataHomeThenThePreferencePathThenTheHomeFolder) {
    struct Case {
        const char* name;
        std::string override_dir;
        // An empty optional means the variable is unset, while "" means set but empty; both must
        // lead past XDG_DATA_HOME.
        std::optional<std::string> xdg;
        std::string expected;
    };
    // The relative override "saves" is expected as cwd + "/saves", so that expectation depends on
    // where the test runs.
    const std::string cwd = fs::current_path().string();
    const std::vector<Case> cases = {
        {"override", "/data/here", "/xdg", "/data/here"},
        {"relative override from the working folder", "saves", "/xdg", cwd + "/saves"},
        {"XDG_DATA_HOME", "", "/xdg", "/xdg/ragshot"},
        {"relative XDG_DATA_HOME is ignored", "", "relative/xdg",
         "/home/player/.local/share/ragshot"},
        {"empty XDG_DATA_HOME is ignored", "", "", "/home/player/.local/share/ragshot"},
    };
    Env_override home("HOME", "/home/player");
    for (const Case& c : cases) {
        Env_override xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(resolve_data_dir(c.override_dir), fs::path(c.expected)) << c.name;
    }
    // Without $XDG_DATA_HOME the system's preference path for the app is used; on Linux that
    // is the same folder under the home folder, made on the way.
    Temp_dir player;
    // Resolving creates folders in this part, so HOME now names a real temporary folder instead of
    // the made-up /home/player.
    Env_override real_home("HOME", player.path().string());
    Env_override no_xdg("XDG_DATA_HOME", std::nullopt);
    EXPECT_EQ(resolve_data_dir(), player / ".local" / "share" / "ragshot");
    EXPECT_TRUE(fs::is_directory(player / ".local" / "share" / "ragshot"));
}

TEST(Data_dir, IsMadeWithItsParentsOrReportsWhyNot) {
    set_log_to_stderr(false);
    Temp_dir tmp;
    {
        Env_override xdg("XDG_DATA_HOME", (tmp / "a" / "b").string());
        Log_capture log;
        Data_dir dir = prepare_data_dir();
        EXPECT_TRUE(dir.ok()) << dir.error;
        EXPECT_EQ(dir.path, tmp / "a" / "b" / "ragshot");
        EXPECT_TRUE(fs::is_directory(dir.path));
        EXPECT_TRUE(log.lines().empty());
        EXPECT_TRUE(prepare_data_dir().ok()) << "an existing folder is fine";
    }
    // A regular file cannot contain a folder, so creating file/ragshot fails whatever rights the
    // user has.
    std::ofstream(tmp / "file") << "x";
    Log_capture log;
    Data_dir dir = prepare_data_dir((tmp / "file" / "ragshot").string());
    EXPECT_FALSE(dir.ok());
    EXPECT_NE(dir.error.find((tmp / "file" / "ragshot").string()), std::string::npos) << dir.error;
    // The failure is logged once, with the same text the caller gets in dir.error.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(dir.error), std::string::npos);
    set_log_to_stderr(true);
}

}  // namespace

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <sstream>
#include <thread>

#include "game/game_types.h"
#include "commands/app_commands.h"
#include "platform/os/termination.h"
#include "platform/store/settings_store.h"
#include "support/returning_player.h"
#include "support/temp_dir.h"

using namespace platform;

namespace quit_saves_test {

std::string stored_key(const test_support::Temp_dir& data, const char* key) {
    Settings_store store;
    store.open(data.path() / "settings.sqlite");
    return store.get_string(key, "(none)");
}

// A key row stores its binding without saving the store; the game saves it on the way out.
const char* const k_rebind = "5 tap Settings_button; 10 tap Fire_key; 14 key K";

TEST(Quitting, TheQuitButtonSavesAKeyReboundJustBefore) {
    test_support::Temp_dir data;
    test_support::make_returning_player(data.path());
    std::ostringstream out, err;
    const int code =
        run_app({"--headless", "--frames", "600", "--data-dir", data.path().string(), "--input",
                 std::string(k_rebind) + "; 20 tap Close_settings_button; 25 tap Quit_button"},
                game_registry(), out, err);
    ASSERT_EQ(code, 0) << err.str();
    ASSERT_NE(out.str().find("then the game quit"), std::string::npos) << out.str();
    EXPECT_EQ(stored_key(data, "Fire_key"), "K");
}

// Ctrl+C in a terminal and a service manager's stop end the run alike.
class Ending_signal : public ::testing::TestWithParam<int> {};

TEST_P(Ending_signal, EndsTheRunAfterItsFrameAndSavesWhatChanged) {
    const int signal = GetParam();
    test_support::Temp_dir data;
    test_support::make_returning_player(data.path());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The alert switch saves at once, just before the rebinding, which does not.
        std::ostringstream out, err;
        const int code = run_app(
            {"--headless", "--frames", "100000000", "--data-dir", data.path().string(), "--input",
             "5 tap Settings_button; 8 tap Alert_toggle; 10 tap Fire_key; 14 key K"},
            game_registry(), out, err);
        _exit(code);
    }
    // Once the switch is on disk the run is past its frame 8; frame 14 follows within
    // milliseconds, the run's 100 million frames take far longer.
    bool switched = false;
    for (int i = 0; i < 200 && !switched; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        Settings_store peek;
        peek.open(data.path() / "settings.sqlite");
        switched = peek.get_int("Alert_bool", 1) == 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(child, signal);
    ASSERT_TRUE(switched) << "the run never got to its frame 8";
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself, status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(stored_key(data, "Fire_key"), "K");
}

TEST_P(Ending_signal, TheGuardTakesItOnlyWhileItLives) {
    const int signal = GetParam();
    void (*before)(int) = std::signal(signal, SIG_DFL);
    {
        Termination_guard guard;
        EXPECT_FALSE(termination_requested());
        std::raise(signal);
        EXPECT_TRUE(termination_requested()) << "asked, and this process still runs";
    }
    EXPECT_EQ(std::signal(signal, before), SIG_DFL) << "the earlier handler is back";
    Termination_guard again;
    EXPECT_FALSE(termination_requested()) << "a new guard starts unasked";
}

INSTANTIATE_TEST_SUITE_P(Quitting, Ending_signal, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGTERM ? "Sigterm" : "Sigint");
                         });

}  // namespace quit_saves_test

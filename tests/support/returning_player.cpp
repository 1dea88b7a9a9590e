/*
 * Prepares a settings file that marks the intro as seen.
 */
#include "support/returning_player.h"

#include <gtest/gtest.h>

#include "platform/store/settings_store.h"

namespace test_support {

void make_returning_player(const std::filesystem::path& data_dir) {
    std::filesystem::create_directories(data_dir);
    platform::Settings_store store;
    store.open(data_dir / "settings.sqlite");
    store.set_int("Intro_seen", 1);
    // A failure returns only from this function; the caller goes on.
    ASSERT_TRUE(store.save()) << data_dir;
}

}  // namespace test_support

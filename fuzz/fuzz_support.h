#pragma once
// What the fuzz programs share: a scratch folder of the process, a quiet log, the store and
// analytics sink that game code reads, and a check that stops the run on a broken promise.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/app/analytics.h"
#include "platform/store/settings_store.h"

namespace fuzz {

// A folder of this process only (under /dev/shm when there is one, so that the store's
// synchronous commits cost little); made on first use, removed at exit. Also the working folder
// from then on, so that relative paths written by the code under test land in it.
const std::filesystem::path& scratch_dir();
// Removes everything inside `dir`, keeping the folder.
void empty_dir(const std::filesystem::path& dir);
void write_file(const std::filesystem::path& file, std::string_view bytes);
std::string read_file(const std::filesystem::path& file);

// Stops log lines from reaching stderr; call once at start.
void quiet_log();

inline std::string_view as_text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Aborts with `what` when `ok` is false, so that libFuzzer keeps the input as a crash.
void require(bool ok, std::string_view what);

// An in-memory settings store and a recording analytics sink, current while it lives.
class Game_context {
public:
    Game_context();
    ~Game_context();
    Game_context(const Game_context&) = delete;
    Game_context& operator=(const Game_context&) = delete;

    platform::Settings_store& store() { return store_; }

private:
    platform::Settings_store store_;
    platform::Recording_analytics analytics_;
    platform::Settings_store* previous_store_;
    platform::Analytics* previous_analytics_;
};

}  // namespace fuzz

#pragma once
// What the goal programs share: a headless game session on the shipped assets, the levels of
// the build, clocks, and the goal lines that scripts/bench gathers into its table.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/analytics.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/settings_store.h"

namespace bench {

// A fresh folder under the system's temporary directory, removed with its contents.
class Temp_dir {
  public:
    Temp_dir();
    ~Temp_dir();
    Temp_dir(const Temp_dir&) = delete;
    Temp_dir& operator=(const Temp_dir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Where a session keeps the player's progress.
enum class Store_kind {
    memory,  // nothing reaches the disk (the balance tool's runs)
    file,    // settings.sqlite in a temporary folder, as `ragshot --headless` keeps it
};

// A headless engine of the game, as `ragshot --headless` makes it, on the current thread: the
// game's types, the shipped assets and a settings store of its own; analytics are dropped.
// Several sessions may live at once on different threads.
class Game_session {
  public:
    explicit Game_session(Store_kind store = Store_kind::memory, std::uint64_t seed = 1);
    ~Game_session();
    Game_session(const Game_session&) = delete;
    Game_session& operator=(const Game_session&) = delete;

    platform::Engine& engine() { return *engine_; }
    platform::Scene_manager& scenes() { return *scenes_; }
    platform::Settings_store& store() { return store_; }
    // Loads a scene of the build at once; exits the program with a message when it cannot.
    void load(std::string_view scene);

  private:
    std::optional<Temp_dir> dir_;
    platform::Settings_store store_;
    platform::Settings_store* previous_store_ = nullptr;
    platform::Analytics* previous_analytics_ = nullptr;
    std::unique_ptr<platform::Engine> engine_;
    platform::Scene_manager* scenes_ = nullptr;
};

// The levels of the build list (scenes named "Level_..."), in build order.
std::vector<std::string> shipped_levels();
// The shipped level with the most objects once built (templates counted).
std::string largest_level();

// Frame time of every headless run: 1/60 s.
inline constexpr float k_frame = 1.0f / 60.0f;

// Steps the loaded level under the autoplay (aim 0, no steering) until the figure has been
// launched and flies; false if that has not happened within `max_frames`.
bool play_until_flight(platform::Engine& engine, int max_frames = 3000);
// True while the figure flies and the run has not ended.
bool in_flight(platform::Engine& engine);

// True for a smoke run (RAGSHOT_BENCH_QUICK set): every benchmark runs briefly, on fewer loads.
bool quick();
// The minimum seconds a benchmark runs for: `seconds`, or a token amount in a smoke run.
double min_time(double seconds);

// Seconds on a monotonic clock, and CPU seconds of the calling thread.
double wall_seconds();
double thread_cpu_seconds();
double median(std::vector<double> v);

// --- Goals --------------------------------------------------------------------------------

// One row of the goal table: what was measured beside what it is held to.
struct Goal_row {
    std::string goal;
    std::string figure;
    std::string bound;
    bool pass = false;
};
// Prints the row as the line scripts/bench gathers: "GOAL<TAB>goal<TAB>figure<TAB>bound<TAB>PASS".
void print_goal(const Goal_row& row);

// What Google Benchmark measured for one benchmark, by its name and arguments
// ("BM_idle/10000"), without the options (min time, real or manual time).
struct Measured {
    double real_seconds = 0;  // per iteration
    double cpu_seconds = 0;   // per iteration, of the benchmark's thread
    std::map<std::string, double> counters;
    double counter(const std::string& name) const;
};
using Results = std::map<std::string, Measured>;
// The figures of a benchmark by name, or null when it did not run.
const Measured* find(const Results& results, const std::string& name);

// A goal: evaluated once every benchmark has run; nothing when a benchmark it needs did not run
// (a filtered run).
using Goal_check = std::function<std::optional<Goal_row>(const Results&)>;

// Runs the registered benchmarks with the console reporter, then prints every goal's row.
// Returns the exit code of main.
int run_benchmarks_and_goals(int argc, char** argv, const std::vector<Goal_check>& goals);

// "12.3", "0.456", "7.89e-05", "1440": a figure with three significant digits, or a whole
// number from 1000 up.
std::string figure(double v);
// "1.104": a figure with a fixed number of decimals, for ratios held to a bound such as 1.10.
std::string fixed(double v, int decimals);

}  // namespace bench

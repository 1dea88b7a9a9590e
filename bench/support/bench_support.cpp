/*
 * Gives the benchmarks a common base: isolated game sessions, level selection, clocks, number
 * formatting and a runner that checks goals. A session swaps the global settings and analytics for
 * its own, builds a seeded engine on top, and puts the old ones back when it ends. The runner
 * passes benchmark results through a reporter that stores them by name, then hands them to the
 * goal checks once all runs are over. Setup failures end the process with a message instead of
 * producing figures.
 */
#include "support/bench_support.h"

#include <stdlib.h>
#include <unistd.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/game_administrator.h"
#include "game/autoplay.h"
#include "game/game_types.h"
#include "launch/player_control.h"
#include "platform/base/log.h"

namespace bench {

Temp_dir::Temp_dir() {
    // mkdtemp replaces the X characters in place, so after the call this string holds the real
    // path.
    std::string pattern = (std::filesystem::temp_directory_path() / "ragshot-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "bench: cannot make a temporary folder from %s\n", pattern.c_str());
        std::exit(1);
    }
    path_ = pattern;
}

Temp_dir::~Temp_dir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

// The store is opened and made current before the engine exists, so anything that reads settings
// while starting up finds this one. A memory session never opens a file.
Game_session::Game_session(Store_kind store, std::uint64_t seed) {
    platform::set_log_to_stderr(false);
    if (store == Store_kind::file) {
        dir_.emplace();
        store_.open(dir_->path() / "settings.sqlite");
    }
    previous_store_ = platform::set_current_settings(&store_);
    // No analytics are current during a session; the previous one is kept for the destructor.
    previous_analytics_ = platform::set_current_analytics(nullptr);
    engine_ = std::make_unique<platform::Engine>();
    engine_->random().set_seed(seed);
    scenes_ = &engine_->subsystem<platform::Scene_manager>();
    auto errors = scenes_->configure(game_registry(), platform::Asset_paths());
    if (!errors.empty()) {
        std::fprintf(stderr, "bench: the build list is broken: %s\n",
                     platform::to_string(errors).c_str());
        std::exit(1);
    }
}

// The engine goes first, while the session's store is still current for whatever its teardown
// uses. Sessions that overlap must end in reverse order, or a stale pointer would be restored.
Game_session::~Game_session() {
    engine_.reset();
    platform::set_current_analytics(previous_analytics_);
    platform::set_current_settings(previous_store_);
}

void Game_session::load(std::string_view scene) {
    if (!scenes_->load_scene_now(scene)) {
        // A string_view need not end in a null character, so its length is passed along.
        std::fprintf(stderr, "bench: scene '%.*s' does not load\n", int(scene.size()), scene.data());
        std::exit(1);
    }
}

std::vector<std::string> shipped_levels() {
    std::vector<platform::Load_error> errors;
    platform::Build_list list = platform::Build_list::read(platform::Asset_paths().build_file(), errors);
    std::vector<std::string> out;
    for (const std::string& name : list.names())
        if (name.rfind("Level_", 0) == 0) out.push_back(name);
    if (out.empty()) {
        std::fprintf(stderr, "bench: the build list names no level\n");
        std::exit(1);
    }
    return out;
}

std::string largest_level() {
    platform::Scene_loader loader(game_registry(), platform::Asset_paths());
    std::string best;
    size_t most = 0;
    for (const std::string& name : shipped_levels()) {
        platform::Scene_read read = loader.read_scene(name);
        if (!read.ok()) {
            std::fprintf(stderr, "bench: scene '%s' does not load: %s\n", name.c_str(),
                         platform::to_string(read.errors).c_str());
            std::exit(1);
        }
        // The strict comparison keeps the earlier level in the build list when two have equally
        // many objects.
        if (read.scene->object_count() > most) {
            most = read.scene->object_count();
            best = name;
        }
    }
    return best;
}

bool in_flight(platform::Engine& engine) {
    auto* flight = engine.find_active<Player_control>();
    Game_administrator* game = Game_administrator::Instance();
    // A missing game administrator counts as a game that has not ended.
    return flight && flight->started() && !(game && game->End_game_bool);
}

// Looks at the state before each step, so an engine already in flight returns true without running
// a frame. The autoplayer acts ahead of the step.
bool play_until_flight(platform::Engine& engine, int max_frames) {
    Autoplay player(engine, Autoplay_settings{});
    for (int i = 0; i < max_frames; ++i) {
        if (in_flight(engine)) return true;
        player.before_frame();
        engine.step_frame(k_frame);
    }
    return false;
}

bool quick() {
    // Read from the environment once per process. Being set is enough, so even "0" turns it on.
    static const bool on = std::getenv("RAGSHOT_BENCH_QUICK") != nullptr;
    return on;
}

double min_time(double seconds) { return quick() ? 0.001 : seconds; }

// The steady clock has an arbitrary start, so only differences between two calls mean anything.
double wall_seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Counts the calling thread alone, leaving out time spent waiting and work done on other threads.
double thread_cpu_seconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Takes a copy because sorting reorders it. {4, 1, 3} gives 3, {4, 1, 3, 2} gives 2.5, and an
// empty list gives 0.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

void print_goal(const Goal_row& row) {
    std::printf("GOAL\t%s\t%s\t%s\t%s\n", row.goal.c_str(), row.figure.c_str(), row.bound.c_str(),
                row.pass ? "PASS" : "FAIL");
    std::fflush(stdout);
}

// An absent counter reads as 0, the same as one that was measured as zero.
double Measured::counter(const std::string& name) const {
    auto it = counters.find(name);
    return it == counters.end() ? 0 : it->second;
}

// The pointer refers into the map and is valid only while that entry exists.
const Measured* find(const Results& results, const std::string& name) {
    auto it = results.find(name);
    return it == results.end() ? nullptr : &it->second;
}

std::string figure(double v) {
    char text[64];
    // Three significant digits below 1000, whole numbers from there on: 12.345 becomes "12.3" and
    // 1234.6 becomes "1235". A value such as 999.6 rounds up to "1e+03".
    std::snprintf(text, sizeof text, std::fabs(v) >= 1000 ? "%.0f" : "%.3g", v);
    return text;
}

std::string fixed(double v, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

namespace {

// Keeps every benchmark's figures per iteration (the mean of its repetitions' medians when
// repeated) while printing them as usual.
class Goal_reporter : public benchmark::ConsoleReporter {
  public:
    // Colour only on a terminal, so redirected output carries no escape codes.
    Goal_reporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            // Without repetitions the single run is kept; with them, only the median row is.
            const bool plain = r.run_type == Run::RT_Iteration && r.repetitions <= 1;
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (!plain && !median) continue;
            Measured m;
            // The adjusted time is in the run's display unit, and the multiplier is units per
            // second: 250 ms / 1000 = 0.25 s.
            m.real_seconds = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
            m.cpu_seconds = r.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
            for (const auto& [name, c] : r.counters) m.counters[name] = c.value;
            // Built from name and arguments only, as in "BM_course/1000", so suffixes for minimum
            // or manual time do not get into the keys that checks look up.
            std::string key = r.run_name.function_name;
            if (!r.run_name.args.empty()) key += "/" + r.run_name.args;
            results[key] = m;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    Results results;
};

}  // namespace

int run_benchmarks_and_goals(int argc, char** argv, const std::vector<Goal_check>& goals) {
    std::vector<char*> args(argv, argv + argc);
    std::string quick_time = "--benchmark_min_time=0.001";
    // A minimum time set on a benchmark itself overrides this flag, which is why min_time()
    // shortens those separately.
    if (quick()) args.push_back(quick_time.data());
    argc = int(args.size());
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Goal_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::fflush(stdout);
    // A check that returns nothing, for instance because its benchmarks were filtered out, prints
    // no row. A failed goal shows in its row and leaves the exit code at 0.
    for (const Goal_check& check : goals)
        if (auto row = check(reporter.results)) print_goal(*row);
    return 0;
}

}  // namespace bench

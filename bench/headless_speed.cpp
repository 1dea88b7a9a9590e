// How much faster than real time whole runs of the shipped levels simulate headless: one engine
// alone, then one engine per core at once (the balance tool's way of playing many runs).
// A run is what `ragshot --headless --scene L --autoplay` does: load the level, aim, fire, fly,
// and wait for the results panel's tally; its real time is the frames' unscaled time.

#include <atomic>
#include <cstdio>
#include <thread>

#include "game/autoplay.h"
#include "support/bench_support.h"

namespace {

constexpr double k_min_speed = 500;  // game seconds per wall second

struct Run_time {
    double game_seconds = 0;
    double wall_seconds = 0;
    double cpu_seconds = 0;
};

// One whole run from loading the level to the end of the tally.
Run_time whole_run(const std::string& level, std::uint64_t seed) {
    Run_time t;
    const double wall0 = bench::wall_seconds();
    const double cpu0 = bench::thread_cpu_seconds();
    {
        bench::Game_session session(bench::Store_kind::memory, seed);
        session.load(level);
        Autoplay player(session.engine(), Autoplay_settings{});
        while (!player.done()) {
            player.before_frame();
            session.engine().step_frame(bench::k_frame);
        }
        if (player.timed_out()) {
            std::fprintf(stderr, "bench_headless_speed: the run of %s timed out\n", level.c_str());
            std::exit(1);
        }
        t.game_seconds = session.engine().time().unscaled_time;
    }
    t.wall_seconds = bench::wall_seconds() - wall0;
    t.cpu_seconds = bench::thread_cpu_seconds() - cpu0;
    return t;
}

void BM_whole_run(benchmark::State& state, std::string level) {
    double game = 0, wall = 0, cpu = 0;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        Run_time t = whole_run(level, seed++);
        game += t.game_seconds;
        wall += t.wall_seconds;
        cpu += t.cpu_seconds;
    }
    state.counters["game_s"] = game / double(state.iterations());
    state.counters["speed"] = game / wall;
    state.counters["cpu_speed"] = game / cpu;
}

// Every core runs whole runs of the level on its own engine at once; an iteration ends when
// every engine has finished its run.
void BM_whole_runs_on_every_core(benchmark::State& state, std::string level) {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    double game = 0, wall = 0, cpu = 0, slowest = 1e300;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        std::vector<Run_time> times(cores);
        std::vector<std::thread> threads;
        const double wall0 = bench::wall_seconds();
        for (unsigned i = 0; i < cores; ++i)
            threads.emplace_back([&, i, s = seed + i] { times[i] = whole_run(level, s); });
        for (auto& t : threads) t.join();
        wall += bench::wall_seconds() - wall0;
        seed += cores;
        for (const Run_time& t : times) {
            game += t.game_seconds;
            cpu += t.cpu_seconds;
            slowest = std::min(slowest, t.game_seconds / t.wall_seconds);
        }
    }
    state.counters["engines"] = cores;
    state.counters["total_speed"] = game / wall;
    state.counters["per_engine_speed"] = game / wall / cores;
    state.counters["slowest_engine_speed"] = slowest;
    // Game seconds per CPU second of the engines' threads: below the single engine's figure when
    // the engines slow each other down, equal to it when only other processes take the cores.
    state.counters["per_engine_cpu_speed"] = game / cpu;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<bench::Goal_check> goals;
    for (const std::string& level : bench::shipped_levels()) {
        benchmark::RegisterBenchmark(("BM_whole_run/" + level).c_str(), BM_whole_run, level)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(bench::min_time(2));
        benchmark::RegisterBenchmark(("BM_whole_runs_on_every_core/" + level).c_str(),
                                     BM_whole_runs_on_every_core, level)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(bench::min_time(3));
        goals.push_back([level](const bench::Results& r) -> std::optional<bench::Goal_row> {
            const bench::Measured* m = bench::find(r, "BM_whole_run/" + level);
            if (!m) return std::nullopt;
            return bench::Goal_row{"whole run of " + level + ", one engine (game s per wall s)",
                                   bench::figure(m->counter("speed")) + "x (CPU " +
                                       bench::figure(m->counter("cpu_speed")) + "x)",
                                   ">= " + bench::figure(k_min_speed) + "x",
                                   m->counter("speed") >= k_min_speed};
        });
        goals.push_back([level](const bench::Results& r) -> std::optional<bench::Goal_row> {
            const bench::Measured* all = bench::find(r, "BM_whole_runs_on_every_core/" + level);
            if (!all) return std::nullopt;
            const double per_engine = all->counter("per_engine_speed");
            std::string figure = bench::figure(per_engine) + "x per engine (CPU " +
                                 bench::figure(all->counter("per_engine_cpu_speed")) + "x), " +
                                 bench::figure(all->counter("total_speed")) + "x in all";
            if (const bench::Measured* one = bench::find(r, "BM_whole_run/" + level))
                figure += ", " + bench::figure(100 * per_engine / one->counter("speed")) +
                          " % of one engine alone";
            return bench::Goal_row{"whole runs of " + level + ", one engine on each of " +
                                       bench::figure(all->counter("engines")) + " cores",
                                   figure, ">= " + bench::figure(k_min_speed) + "x per engine",
                                   per_engine >= k_min_speed};
        });
    }
    return bench::run_benchmarks_and_goals(argc, argv, goals);
}

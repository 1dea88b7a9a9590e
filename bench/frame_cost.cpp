// What a frame of a level in flight costs beside the Bullet step inside it: the shipped level is
// played until the figure flies, then its frames are stepped to the end of the flight. The
// engine measures the wall time of each Bullet step itself (Physics_world::bullet_step_seconds),
// so the two figures come from the very same steps of the same bodies with the same settings;
// everything else in the frame (behaviour hooks, contact reports, transform sync, scheduler, UI)
// is the engine's own work.

#include "platform/physics/physics_world.h"
#include "support/bench_support.h"

namespace {

constexpr double k_max_ratio = 1.10;
constexpr int k_max_flight_frames = 900;

void BM_flight_frames(benchmark::State& state, std::string level) {
    std::vector<double> ratios;
    double frames = 0, steps = 0, frame_seconds = 0, bullet_seconds = 0;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        bench::Game_session session(bench::Store_kind::memory, seed++);
        session.load(level);
        if (!bench::play_until_flight(session.engine())) {
            state.SkipWithError("the figure was never launched");
            return;
        }
        auto& physics = session.engine().subsystem<platform::Physics_world>();
        const double bullet0 = physics.bullet_step_seconds();
        const long long steps0 = physics.steps();
        int n = 0;
        const double t0 = bench::wall_seconds();
        while (n < k_max_flight_frames && bench::in_flight(session.engine())) {
            session.engine().step_frame(bench::k_frame);
            ++n;
        }
        const double total = bench::wall_seconds() - t0;
        const double bullet = physics.bullet_step_seconds() - bullet0;
        state.SetIterationTime(total);
        ratios.push_back(total / bullet);
        frames += n;
        steps += double(physics.steps() - steps0);
        frame_seconds += total;
        bullet_seconds += bullet;
    }
    state.counters["frames"] = frames / double(state.iterations());
    state.counters["steps"] = steps / double(state.iterations());
    state.counters["frame_us"] = frame_seconds / frames * 1e6;
    state.counters["bullet_us"] = bullet_seconds / frames * 1e6;
    state.counters["ratio"] = bench::median(ratios);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<bench::Goal_check> goals;
    for (const std::string& level : bench::shipped_levels()) {
        const std::string name = "BM_flight_frames/" + level;
        benchmark::RegisterBenchmark(name.c_str(), BM_flight_frames, level)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->MinTime(bench::min_time(3));
        goals.push_back([name, level](const bench::Results& r) -> std::optional<bench::Goal_row> {
            const bench::Measured* m = bench::find(r, name);
            if (!m) return std::nullopt;
            const double ratio = m->counter("ratio");
            return bench::Goal_row{
                "frame in flight of " + level + " / its Bullet step",
                bench::fixed(ratio, 3) + " (" + bench::figure(m->counter("frame_us")) +
                    " us vs " + bench::figure(m->counter("bullet_us")) + " us a frame)",
                "<= " + bench::fixed(k_max_ratio, 2), ratio <= k_max_ratio};
        });
    }
    return bench::run_benchmarks_and_goals(argc, argv, goals);
}

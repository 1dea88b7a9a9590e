// What work that waits costs a frame: behaviours with nothing to do, delayed calls and routines
// that are pending, each 10,000 strong in one engine; and lookups of a behaviour by type among
// 100 to 10,000 objects, which must not walk every object.

#include <cmath>

#include "core/singleton.h"
#include "platform/scene/behaviour.h"
#include "support/bench_support.h"

namespace {

using platform::Behaviour;
using platform::Engine;
using platform::Routine;
using platform::Wait_seconds;

constexpr int k_count = 10000;
constexpr double k_max_idle_ms = 0.5;
constexpr double k_max_waiting_ms = 1.0;
// A lookup among 10,000 objects may cost at most this many times one among 100.
constexpr double k_max_lookup_growth = 2.0;

// A behaviour with no per-frame hook: the engine need not visit it at all.
class Resting : public Behaviour {};

// A behaviour whose update finds nothing to do, as most game behaviours do most frames.
class Polling : public Behaviour {
  public:
    bool armed = false;
    int fired = 0;
    void update() override {
        if (armed) ++fired;
    }
};

// Spreads waits over 0.5..10 s, so that a few fall due every frame and most stay pending.
float spread(int i) {
    return 0.5f + 9.5f * float((i * 7919) % k_count) / float(k_count);
}

// Keeps one delayed call pending: each call arms the next one.
class Ticker : public Behaviour {
  public:
    int index = 0;
    void on_start() override { invoke("Tick", spread(index), &Ticker::Tick); }
    void Tick() {
        index += 1;
        invoke("Tick", spread(index), &Ticker::Tick);
    }
};

// Keeps one routine waiting for ever, in waits of 0.5..10 s.
class Waiter : public Behaviour {
  public:
    int index = 0;
    void on_start() override { start_routine(wait_forever()); }
    Routine wait_forever() {
        for (;;) {
            co_await Wait_seconds{spread(index)};
            index += 1;
        }
    }
};

template <class T>
void make_objects(Engine& engine, int n) {
    for (int i = 0; i < n; ++i) {
        auto& o = engine.create_object("Object");
        T& b = o.template add_component<T>();
        if constexpr (requires { b.index; }) b.index = i;
    }
}

// Frames of an engine holding `range(0)` behaviours of type T, after they have started and
// settled for a few seconds.
template <class T>
void BM_frame_with(benchmark::State& state) {
    bench::Game_session session;
    Engine& engine = session.engine();
    make_objects<T>(engine, int(state.range(0)));
    engine.step_seconds(3, bench::k_frame);
    for (auto _ : state) engine.step_frame(bench::k_frame);
    state.counters["pending_calls"] = double(engine.scheduler().pending_calls());
    state.counters["routines"] = double(engine.scheduler().running_routines());
}
BENCHMARK_TEMPLATE(BM_frame_with, Resting)->Arg(k_count)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_frame_with, Polling)->Arg(k_count)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_frame_with, Ticker)->Arg(k_count)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_frame_with, Waiter)->Arg(k_count)->Unit(benchmark::kMicrosecond);

// The one game-wide behaviour that lookups search for.
class Sought : public Singleton<Sought> {};

// Looks up the one active `Sought` among range(0) objects of other kinds, the last one made.
void BM_find_active_by_type(benchmark::State& state) {
    bench::Game_session session;
    Engine& engine = session.engine();
    make_objects<Polling>(engine, int(state.range(0)) - 1);
    engine.create_object("Sought").add_component<Sought>();
    for (auto _ : state) benchmark::DoNotOptimize(engine.find_active<Sought>());
}
BENCHMARK(BM_find_active_by_type)->Arg(100)->Arg(1000)->Arg(10000);

// The same through the game's singleton access, which keeps what it found.
void BM_singleton_instance(benchmark::State& state) {
    bench::Game_session session;
    Engine& engine = session.engine();
    make_objects<Polling>(engine, int(state.range(0)) - 1);
    engine.create_object("Sought").add_component<Sought>();
    for (auto _ : state) benchmark::DoNotOptimize(Sought::Instance());
}
BENCHMARK(BM_singleton_instance)->Arg(100)->Arg(10000);

std::optional<bench::Goal_row> frame_goal(const bench::Results& r, const std::string& what,
                                          const std::string& name, double bound_ms) {
    const bench::Measured* m = bench::find(r, name + "/" + std::to_string(k_count));
    if (!m) return std::nullopt;
    const double ms = m->cpu_seconds * 1e3;
    return bench::Goal_row{"a frame with 10,000 " + what, bench::figure(ms * 1e3) + " us",
                           "< " + bench::figure(bound_ms * 1e3) + " us", ms < bound_ms};
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<bench::Goal_check> goals{
        [](const bench::Results& r) {
            return frame_goal(r, "idle behaviours (no hooks)", "BM_frame_with<Resting>",
                              k_max_idle_ms);
        },
        [](const bench::Results& r) {
            return frame_goal(r, "idle behaviours (an update with nothing to do)",
                              "BM_frame_with<Polling>", k_max_idle_ms);
        },
        [](const bench::Results& r) {
            return frame_goal(r, "live delayed calls", "BM_frame_with<Ticker>", k_max_waiting_ms);
        },
        [](const bench::Results& r) {
            return frame_goal(r, "waiting routines", "BM_frame_with<Waiter>", k_max_waiting_ms);
        },
        [](const bench::Results& r) -> std::optional<bench::Goal_row> {
            const bench::Measured* small = bench::find(r, "BM_find_active_by_type/100");
            const bench::Measured* large = bench::find(r, "BM_find_active_by_type/10000");
            if (!small || !large) return std::nullopt;
            const double growth = large->cpu_seconds / small->cpu_seconds;
            return bench::Goal_row{
                "lookup by type among 10,000 objects / among 100",
                bench::figure(growth) + " (" + bench::figure(large->cpu_seconds * 1e9) + " ns vs " +
                    bench::figure(small->cpu_seconds * 1e9) + " ns)",
                "<= " + bench::figure(k_max_lookup_growth) + " (a walk of every object: 100)",
                growth <= k_max_lookup_growth};
        },
    };
    return bench::run_benchmarks_and_goals(argc, argv, goals);
}

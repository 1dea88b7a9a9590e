// Cost of navigation on a course of the size the levels have: building its mesh when the scene
// loads, one path from end to end, and a frame of agents that chase a moving target.

#include <benchmark/benchmark.h>

#include "platform/base/log.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/nav_surface.h"
#include "platform/navigation/navigation.h"
#include "platform/scene/engine.h"

namespace {

using namespace platform;

// A 40 by 300 course along +z with rows of box obstacles across it.
struct Course {
    Engine engine;
    Course() {
        set_log_to_stderr(false);
        engine.create_scene("Course");
        add({0, 0, 150}, Nav_shape::plane, {40, 0, 300}, false);
        for (int row = 0; row < 20; ++row)
            for (int i = 0; i < 3; ++i)
                add({-12.0f + 12.0f * float(i) + (row % 2 ? 5.0f : 0.0f), 1,
                     15.0f + 14.0f * float(row)},
                    Nav_shape::box, {4, 2, 2}, true);
    }
    ~Course() { set_log_to_stderr(true); }
    void add(Vec3 at, Nav_shape shape, Vec3 size, bool obstacle) {
        auto& o = engine.create_object("Surface");
        o.set_active(false);
        o.transform().set_position(at);
        auto& s = o.add_component<Nav_surface>();
        s.shape = shape;
        s.size = size;
        s.obstacle = obstacle;
        o.set_active(true);
    }
    Navigation& nav() { return engine.subsystem<Navigation>(); }
};

void BM_build_course_mesh(benchmark::State& state) {
    Course c;
    for (auto _ : state) benchmark::DoNotOptimize(c.nav().build());
    state.counters["polygons"] = c.nav().polygon_count();
}
BENCHMARK(BM_build_course_mesh)->Unit(benchmark::kMillisecond);

void BM_path_along_the_course(benchmark::State& state) {
    Course c;
    c.nav().build();
    for (auto _ : state) benchmark::DoNotOptimize(c.nav().find_path({0, 0, 2}, {3, 0, 298}));
}
BENCHMARK(BM_path_along_the_course)->Unit(benchmark::kMicrosecond);

// One frame of N agents whose destination is set every frame to a target that drifts.
void BM_agents_chasing(benchmark::State& state) {
    Course c;
    c.nav().build();
    std::vector<Nav_agent*> agents;
    for (int i = 0; i < state.range(0); ++i) {
        auto& o = c.engine.create_object("Agent");
        o.transform().set_position({-15.0f + float(i % 10) * 3, 0, 2.0f + float(i / 10) * 3});
        agents.push_back(&o.add_component<Nav_agent>());
    }
    float z = 200;
    for (auto _ : state) {
        z += 0.01f;
        for (Nav_agent* a : agents) a->set_destination({0, 0, z});
        c.engine.step_frame(1.0f / 60.0f);
    }
}
BENCHMARK(BM_agents_chasing)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

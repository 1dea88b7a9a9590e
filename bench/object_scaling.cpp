// How the costs of a level grow with the number of its money objects: the shipped level with
// 100, 1,000 and 10,000 more money objects along its course, half of them coins (kinematic
// triggers in the air) and half crates (light boxes on the ground), as the level's own are.
// Each step — building the scene, a frame in flight, unloading the scene — is timed at every
// size; a step that is linear costs about the same per object at 10,000 as at 1,000.

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/base/log.h"
#include "platform/scene/scene_loader.h"
#include "support/bench_support.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* k_level = "Level_1";
constexpr int k_flight_frames = 120;
// Cost per object at 10,000 objects over cost per object at 1,000.
constexpr double k_max_growth = 1.5;

// The stretches of the course with ground under them (z from, z to), and its half width.
constexpr float k_ground[][2] = {{5, 100}, {130, 290}};
constexpr float k_half_width = 6.8f;

// Where the k-th of n items goes along the ground stretches, 0 <= t < 1 of their length.
float course_z(float t) {
    float length = 0;
    for (auto& g : k_ground) length += g[1] - g[0];
    float at = t * length;
    for (auto& g : k_ground) {
        if (at < g[1] - g[0]) return g[0] + at;
        at -= g[1] - g[0];
    }
    return k_ground[1][1];
}

Json coin(int i, float x, float y, float z) {
    return {{"name", "Extra_coin_" + std::to_string(i)},
            {"position", {x, y, z}},
            {"components",
             {{{"type", "Rigid_body"}, {"is_kinematic", true}},
              {{"type", "Box_collider"}, {"size", {1, 1, 1}}, {"is_trigger", true}},
              {{"type", "Object_kick_money"}, {"Money", 5}}}}};
}

Json crate(int i, float x, float z) {
    return {{"name", "Extra_crate_" + std::to_string(i)},
            {"position", {x, 0.25f, z}},
            {"scale", {0.5f, 0.5f, 0.5f}},
            {"components",
             {{{"type", "Renderer"}, {"mesh", "Cube"}, {"color", {0.75, 0.5, 0.2, 1}}},
              {{"type", "Rigid_body"}, {"mass", 0.3}},
              {{"type", "Box_collider"}, {"size", {1, 1, 1}}},
              {{"type", "Object_kick_money"}, {"Money", 10}}}}};
}

// The level's scene text with `n` more money objects spread evenly along its course.
std::string course_with(int n) {
    std::ifstream in(platform::Asset_paths().scene_file(k_level));
    Json scene = Json::parse(in);
    const int crates = n / 2, coins = n - crates;
    // Crates in rows of 18 across the ground, coins in rows of 7 across and 4 high.
    const int crate_rows = (crates + 17) / 18, coin_rows = (coins + 27) / 28;
    for (int k = 0; k < crates; ++k) {
        const int row = k / 18, column = k % 18;
        scene["objects"].push_back(crate(k, -k_half_width + 0.8f * float(column),
                                         course_z((float(row) + 0.5f) / float(crate_rows))));
    }
    for (int k = 0; k < coins; ++k) {
        const int row = k / 28, column = k % 7, layer = (k / 7) % 4;
        scene["objects"].push_back(coin(k, -6.0f + 2.0f * float(column), 3.0f + 3.0f * float(layer),
                                        course_z((float(row) + 0.5f) / float(coin_rows))));
    }
    return scene.dump();
}

void BM_course(benchmark::State& state) {
    const int n = int(state.range(0));
    const std::string text = course_with(n);
    std::vector<double> build, frame, unload;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        bench::Game_session session(bench::Store_kind::memory, seed++);
        platform::Engine& engine = session.engine();
        const platform::Scene_loader& loader = *session.scenes().loader();
        const int index = session.scenes().build_list().index_of(k_level);

        double t0 = bench::wall_seconds();
        platform::Scene_read read = loader.read_scene_text(text, std::string(k_level) + ".json");
        if (!read.ok()) {
            state.SkipWithError(platform::to_string(read.errors).c_str());
            return;
        }
        loader.build(engine, *read.scene, index);
        build.push_back(bench::wall_seconds() - t0);

        if (!bench::play_until_flight(engine)) {
            state.SkipWithError("the figure was never launched");
            return;
        }
        t0 = bench::wall_seconds();
        for (int i = 0; i < k_flight_frames; ++i) engine.step_frame(bench::k_frame);
        const double frames = bench::wall_seconds() - t0;
        frame.push_back(frames / k_flight_frames);
        state.SetIterationTime(frames);

        t0 = bench::wall_seconds();
        engine.unload_all_scenes();
        unload.push_back(bench::wall_seconds() - t0);
    }
    state.counters["objects"] = double(n);
    state.counters["build_ms"] = bench::median(build) * 1e3;
    state.counters["frame_us"] = bench::median(frame) * 1e6;
    state.counters["unload_ms"] = bench::median(unload) * 1e3;
}
BENCHMARK(BM_course)->Arg(100)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(bench::min_time(1));

bench::Goal_check growth_goal(std::string step, std::string counter, std::string unit, double scale) {
    return [=](const bench::Results& r) -> std::optional<bench::Goal_row> {
        const bench::Measured* a = bench::find(r, "BM_course/100");
        const bench::Measured* b = bench::find(r, "BM_course/1000");
        const bench::Measured* c = bench::find(r, "BM_course/10000");
        if (!a || !b || !c) return std::nullopt;
        const double growth = (c->counter(counter) / 10000) / (b->counter(counter) / 1000);
        return bench::Goal_row{
            step + " with 10,000 money objects: cost per object / with 1,000",
            bench::figure(growth) + " (" + bench::figure(a->counter(counter) * scale) + ", " +
                bench::figure(b->counter(counter) * scale) + ", " +
                bench::figure(c->counter(counter) * scale) + " " + unit + " at 100, 1k, 10k)",
            "<= " + bench::figure(k_max_growth) + " (quadratic: 10)", growth <= k_max_growth};
    };
}

}  // namespace

int main(int argc, char** argv) {
    return bench::run_benchmarks_and_goals(
        argc, argv,
        {growth_goal("building the level", "build_ms", "ms", 1),
         growth_goal("a frame in flight", "frame_us", "us", 1),
         growth_goal("unloading the level", "unload_ms", "ms", 1)});
}

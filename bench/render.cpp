// Frame time of every level of the build in the window at 1280x720 with the software OpenGL
// of Mesa (under Xvfb, or SDL's off-screen driver): one whole frame, the game's and its drawing,
// waited for until it is drawn. The figure is fired after the warm-up, so that the frames
// measured follow it down the course. Without OpenGL to be had it says so and skips.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/game_types.h"
#include "platform/base/log.h"
#include "platform/app/user_data.h"
#include "platform/app/window.h"
#include "platform/input/input.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/screen.h"
#include "platform/scene/build_list.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_manager.h"

namespace {

using namespace platform;

constexpr int k_width = 1280;
constexpr int k_height = 720;
constexpr int k_warm_up_frames = 30;
constexpr float k_frame = 1.0f / 60.0f;

void frame_of_level(benchmark::State& state, const std::string& level) {
    Engine engine;
    engine.random().set_seed(1);
    engine.subsystem<Screen>().set_size(k_width, k_height);
    Gl_renderer& renderer = engine.subsystem<Gl_renderer>();
    if (std::string error; !renderer.initialise(error)) {
        state.SkipWithError(("the renderer cannot start: " + error).c_str());
        return;
    }
    Scene_manager& scenes = engine.subsystem<Scene_manager>();
    if (!scenes.configure(game_registry(), Asset_paths()).empty() ||
        !scenes.load_scene_now(level)) {
        state.SkipWithError(("cannot load " + level).c_str());
        return;
    }
    if (auto script =
            Input_script::parse(std::to_string(k_warm_up_frames) + " tap Fire_button").script)
        engine.subsystem<Input>().set_script(std::move(*script));
    for (int i = 0; i < k_warm_up_frames; ++i) engine.step_frame(k_frame);
    renderer.finish();
    for (auto _ : state) {
        engine.step_frame(k_frame);
        renderer.finish();
    }
    const Render_stats& s = renderer.stats();
    state.counters["meshes"] = s.meshes;
    state.counters["glyphs"] = s.glyphs;
    state.counters["particles"] = s.particles;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    set_log_to_stderr(false);
    Window_settings settings;
    settings.width = k_width;
    settings.height = k_height;
    settings.visible = false;
    settings.allow_offscreen = true;
    Window_open_result opened = Window::open(settings);
    if (!opened.window) {
        std::printf("bench_render: skipped: %s\n", opened.error.c_str());
        return 0;
    }
    std::printf("bench_render: %s video driver, %dx%d\n", opened.window->video_driver().c_str(),
                k_width, k_height);

    // Progress and settings go to a folder of the run's own.
    char pattern[] = "/tmp/ragshot-bench-XXXXXX";
    const char* dir = mkdtemp(pattern);
    auto session = std::make_unique<User_data_session>(dir ? dir : "");

    std::vector<Load_error> errors;
    Build_list build = Build_list::read(Asset_paths().build_file(), errors);
    int levels = 0;
    for (const std::string& name : build.names()) {
        if (name.rfind("Level_", 0) != 0) continue;
        benchmark::RegisterBenchmark(("frame/" + name).c_str(), frame_of_level, name)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0);
        ++levels;
    }
    if (levels == 0)
        std::printf("bench_render: no level in %s\n", Asset_paths().build_file().c_str());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    session.reset();
    if (dir) std::filesystem::remove_all(dir);
    return 0;
}

// What a drawn frame costs beside the cheapest frame the same window can draw: for every level
// of the build at 1280x720 and 720x1280, the median wall time of frames in flight (the game's
// step and its drawing, waited for with glFinish) and of frames that only clear the picture,
// taken in turns so that the machine's load weighs on both alike; their ratio; and the draw
// calls and triangles of the last frame measured. Beside the wall times, the CPU time of the
// main thread (the game, the driver and, in Mesa's software renderer, vertex processing; the
// pixels are shaded on its own threads), which a loaded machine disturbs less. Needs OpenGL (Mesa's software renderer under
// Xvfb, or SDL's off-screen driver); without it the program says so and stops.
//
//   bench_frame_draw [--frames N] [level...]   300 frames, every level when none is named

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/app/window.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/screen.h"
#include "support/bench_support.h"

namespace {

using namespace platform;

struct Size {
    int width, height;
};
constexpr Size k_sizes[] = {{1280, 720}, {720, 1280}};

struct Row {
    double frame_ms = 0, floor_ms = 0, frame_cpu_ms = 0, floor_cpu_ms = 0;
    int frames = 0;
    Render_stats stats;
};

Row measure(const std::string& level, Size size, int frames) {
    bench::Game_session session;
    Engine& engine = session.engine();
    engine.subsystem<Screen>().set_size(size.width, size.height);
    Gl_renderer& renderer = engine.subsystem<Gl_renderer>();
    if (std::string error; !renderer.initialise(error)) {
        std::fprintf(stderr, "bench_frame_draw: the renderer cannot start: %s\n", error.c_str());
        std::exit(1);
    }
    session.load(level);
    if (!bench::play_until_flight(engine)) {
        std::fprintf(stderr, "bench_frame_draw: %s never flies\n", level.c_str());
        std::exit(1);
    }
    renderer.finish();
    std::vector<double> drawn, cleared, drawn_cpu, cleared_cpu;
    Row row;
    for (int i = 0; i < frames && bench::in_flight(engine); ++i) {
        const double t0 = bench::wall_seconds(), c0 = bench::thread_cpu_seconds();
        engine.step_frame(bench::k_frame);
        renderer.finish();
        const double t1 = bench::wall_seconds(), c1 = bench::thread_cpu_seconds();
        renderer.clear_frame();
        renderer.finish();
        const double t2 = bench::wall_seconds(), c2 = bench::thread_cpu_seconds();
        drawn.push_back(t1 - t0);
        cleared.push_back(t2 - t1);
        drawn_cpu.push_back(c1 - c0);
        cleared_cpu.push_back(c2 - c1);
        row.stats = renderer.stats();
    }
    row.frames = static_cast<int>(drawn.size());
    if (row.frames > 0) {
        row.frame_ms = 1000 * bench::median(drawn);
        row.floor_ms = 1000 * bench::median(cleared);
        row.frame_cpu_ms = 1000 * bench::median(drawn_cpu);
        row.floor_cpu_ms = 1000 * bench::median(cleared_cpu);
    }
    return row;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 300;
    std::vector<std::string> levels;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--frames" && i + 1 < argc)
            frames = std::atoi(argv[++i]);
        else
            levels.push_back(arg);
    }
    if (levels.empty()) levels = bench::shipped_levels();

    Window_settings settings;
    settings.width = k_sizes[0].width;
    settings.height = k_sizes[0].height;
    settings.visible = false;
    settings.allow_offscreen = true;
    Window_open_result opened = Window::open(settings);
    if (!opened.window) {
        std::printf("bench_frame_draw: skipped: %s\n", opened.error.c_str());
        return 0;
    }
    std::printf("%s video driver; median of up to %d frames in flight, each followed by a "
                "clear-only frame\n",
                opened.window->video_driver().c_str(), frames);
    std::printf("%-14s %-9s %6s %9s %9s %6s %8s %8s %6s %6s %10s\n", "level", "size", "frames",
                "frame ms", "floor ms", "ratio", "main cpu", "floor", "ratio", "draws",
                "triangles");
    for (const std::string& level : levels)
        for (Size size : k_sizes) {
            Row r = measure(level, size, frames);
            const std::string dims = std::to_string(size.width) + "x" + std::to_string(size.height);
            auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
            std::printf("%-14s %-9s %6d %9.2f %9.3f %6.1f %8.2f %8.3f %6.1f %6d %10lld\n",
                        level.c_str(), dims.c_str(), r.frames, r.frame_ms, r.floor_ms,
                        ratio(r.frame_ms, r.floor_ms), r.frame_cpu_ms, r.floor_cpu_ms,
                        ratio(r.frame_cpu_ms, r.floor_cpu_ms), r.stats.draw_calls,
                        r.stats.triangles);
            std::fflush(stdout);
        }
    return 0;
}

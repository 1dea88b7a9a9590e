// What a drawn frame costs beside the cheapest frame the same window can draw: for every level
// of the build at 1280x720 and 720x1280, the median wall time of frames in flight (the game's
// step and its drawing, waited for with glFinish) and of frames that only clear the picture,
// taken in turns so that the machine's load weighs on both alike; their ratio; and the draw
// calls and triangles of the last frame measured. Needs OpenGL (Mesa's software renderer under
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
    double frame_ms = 0, floor_ms = 0;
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
    std::vector<double> drawn, cleared;
    Row row;
    for (int i = 0; i < frames && bench::in_flight(engine); ++i) {
        double t0 = bench::wall_seconds();
        engine.step_frame(bench::k_frame);
        renderer.finish();
        double t1 = bench::wall_seconds();
        renderer.clear_frame();
        renderer.finish();
        double t2 = bench::wall_seconds();
        drawn.push_back(t1 - t0);
        cleared.push_back(t2 - t1);
        row.stats = renderer.stats();
    }
    row.frames = static_cast<int>(drawn.size());
    if (row.frames > 0) {
        row.frame_ms = 1000 * bench::median(drawn);
        row.floor_ms = 1000 * bench::median(cleared);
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
    std::printf("%-14s %-9s %6s %10s %10s %7s %6s %10s\n", "level", "size", "frames", "frame ms",
                "floor ms", "ratio", "draws", "triangles");
    for (const std::string& level : levels)
        for (Size size : k_sizes) {
            Row r = measure(level, size, frames);
            const std::string dims = std::to_string(size.width) + "x" + std::to_string(size.height);
            std::printf("%-14s %-9s %6d %10.2f %10.3f %7.1f %6d %10lld\n", level.c_str(),
                        dims.c_str(), r.frames, r.frame_ms, r.floor_ms,
                        r.floor_ms > 0 ? r.frame_ms / r.floor_ms : 0.0, r.stats.draw_calls,
                        r.stats.triangles);
            std::fflush(stdout);
        }
    return 0;
}

// ragshot-make-icon: draws the game's application icon (a cannon firing a ball along an arc
// under a sky) as a square PNG. The same pixels on every run.
//
//   ragshot-make-icon --out FILE [--size N]

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/app/command_line.h"
#include "platform/render/rgba_image.h"

namespace {

using platform::Rgba8;

Rgba8 mix(Rgba8 a, Rgba8 b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    auto m = [t](int x, int y) { return static_cast<std::uint8_t>(std::lround(x + (y - x) * t)); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

// Coverage of a shape from its signed distance in pixels (negative inside): a one-pixel
// antialiased edge.
double coverage(double distance) {
    return std::clamp(0.5 - distance, 0.0, 1.0);
}

void paint(Rgba8& p, Rgba8 colour, double cover) {
    if (cover <= 0) return;
    Rgba8 c = mix(p, colour, cover * colour.a / 255.0);
    c.a = static_cast<std::uint8_t>(std::max<int>(p.a, std::lround(255 * cover)));
    p = c;
}

// Distance from (x, y) to a rounded square of half side h and corner radius r around c.
double rounded_square(double x, double y, double c, double h, double r) {
    double dx = std::abs(x - c) - (h - r), dy = std::abs(y - c) - (h - r);
    double outside = std::hypot(std::max(dx, 0.0), std::max(dy, 0.0));
    return outside + std::min(std::max(dx, dy), 0.0) - r;
}

// Distance to a segment a-b thickened to radius w.
double capsule(double x, double y, double ax, double ay, double bx, double by, double w) {
    double vx = bx - ax, vy = by - ay;
    double t = std::clamp(((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
    return std::hypot(x - (ax + t * vx), y - (ay + t * vy)) - w;
}

platform::Rgba_image draw_icon(int n) {
    platform::Rgba_image image(n, n, Rgba8{0, 0, 0, 0});
    const double s = n / 256.0;
    const Rgba8 sky_top{40, 110, 200, 255}, sky_low{250, 190, 90, 255};
    const Rgba8 ground{70, 150, 60, 255}, iron{45, 45, 55, 255}, wheel{120, 70, 30, 255};
    const Rgba8 ball{235, 60, 45, 255}, trail{255, 255, 255, 200};
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const double px = (x + 0.5) / s, py = (y + 0.5) / s;  // in 256-unit space
            Rgba8& p = image.at(x, y);
            const double frame = coverage(rounded_square(px, py, 128, 120, 36) * s);
            if (frame <= 0) continue;
            Rgba8 bg = mix(sky_top, sky_low, py / 256.0);
            if (py > 196 + 6 * std::sin(px / 40)) bg = ground;
            paint(p, bg, frame);
            // The arc of the shot, dotted, from the muzzle to the ball.
            for (int i = 0; i < 7; ++i) {
                const double t = 0.12 + i * 0.1;
                const double ax = 92 + 130 * t, ay = 150 - 190 * t + 150 * t * t;
                paint(p, trail, frame * coverage((std::hypot(px - ax, py - ay) - 4.5) * s));
            }
            paint(p, ball, frame * coverage((std::hypot(px - 196, py - 70) - 20) * s));
            paint(p, iron, frame * coverage(capsule(px, py, 58, 186, 104, 138, 19) * s));
            paint(p, wheel, frame * coverage((std::hypot(px - 66, py - 192) - 22) * s));
            paint(p, iron, frame * coverage((std::hypot(px - 66, py - 192) - 7) * s));
        }
    }
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    bool help = false;
    std::string out;
    int size = 256;
    platform::Command_line cl("ragshot-make-icon", "Draws the game's application icon as a PNG.");
    cl.flag("--help", "show this help and exit", &help);
    cl.option("--out", "FILE", "the PNG to write", &out);
    cl.option("--size", "N", "its width and height in pixels (16 to 1024, default 256)", &size, 16,
              1024);
    if (auto error = cl.parse(argc, argv)) {
        std::fprintf(stderr, "ragshot-make-icon: %s\n", error->c_str());
        return 2;
    }
    if (help) {
        std::printf("%s", cl.help().c_str());
        return 0;
    }
    if (out.empty()) {
        std::fprintf(stderr, "ragshot-make-icon: --out FILE is needed (see --help)\n");
        return 2;
    }
    std::string error;
    if (!platform::write_png(out, draw_icon(size), error)) {
        std::fprintf(stderr, "ragshot-make-icon: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

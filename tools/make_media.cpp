// ragshot-make-media: synthesises the game's sound effects and music loop as WAV files and
// draws and encodes the intro clip. Output is the same on every run, so regenerated assets only
// change in version control when this program changes.
//
//   ragshot-make-media [--out DIR]    writes DIR/audio/*.wav, DIR/sprites/*.png and
//                                      DIR/video/intro.mp4

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/app/command_line.h"
#include "platform/audio/audio_clip.h"
#include "platform/render/rgba_image.h"
#include "platform/video/video_writer.h"

namespace fs = std::filesystem;

namespace {

constexpr double k_pi = 3.14159265358979323846;
constexpr int k_rate = 44100;
// The loudness of every effect clip, RMS in dB full scale (docs/sound.md has the measured figures).
constexpr double k_effect_db = -18;

// --- Sound ----------------------------------------------------------------------------------

enum class Wave { sine, square, triangle };

// `phase` counts cycles, not radians, and only its fraction matters: 2.25 acts as 0.25, where the
// sine is at its top.
double wave_value(Wave w, double phase) {
    double p = phase - std::floor(phase);
    switch (w) {
        case Wave::sine:
            return std::sin(2 * k_pi * p);
        case Wave::square:
            return p < 0.5 ? 0.6 : -0.6;  // softened: squares sound louder
        case Wave::triangle:
            // Climbs from -1 to 1 in the first half and back in the second, crossing zero at 0.25
            // and 0.75.
            return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
    }
    return 0;
}

// A deterministic noise source (a 32-bit linear congruential generator).
class Noise {
  public:
    // Unsigned arithmetic wraps at 32 bits, as the generator needs. Dropping the low 8 bits, the
    // least random ones in such a generator, leaves 0 to 2^24 - 1; dividing by 2^23 and taking
    // away 1 gives -1 up to just under 1.
    double next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<double>(state_ >> 8) / static_cast<double>(1u << 23) - 1.0;
    }

  private:
    // The fixed start gives each new Noise the same sequence. The sounds below make their own, so
    // changing one leaves the samples of the others alone.
    std::uint32_t state_ = 12345u;
};

struct Sound {
    std::vector<double> s;
    // The length is cut to whole samples: 0.45 s gives 9922, not 9922.5.
    explicit Sound(double seconds) : s(static_cast<std::size_t>(seconds * k_rate), 0.0) {}

    // Envelope: linear rise over `attack` seconds, then exponential fall with time constant
    // `decay`, cut to zero over the last 5 ms of `length` so that nothing clicks.
    static double envelope(double t, double length, double attack, double decay) {
        if (t < 0 || t >= length) return 0;
        // The level is 1 when the attack ends and about 0.37 one `decay` later. An attack of 0
        // skips the rise and so never divides by it.
        double e = t < attack ? t / attack : std::exp(-(t - attack) / decay);
        double tail = length - t;
        // An exponential never reaches zero by itself. This factor takes it there: 2 ms before the
        // end it is 0.4.
        if (tail < 0.005) e *= tail / 0.005;
        return e;
    }

    // A tone sliding from f0 to f1 Hz (exponentially), starting at `start` seconds.
    void tone(double start, double length, double f0, double f1, double amp, Wave w, double attack,
              double decay, double vibrato_hz = 0, double vibrato_depth = 0) {
        // The phase is summed sample by sample rather than computed as f * t, which would make the
        // wave run at the wrong pitch while f changes.
        double phase = 0;
        std::size_t first = static_cast<std::size_t>(start * k_rate);
        std::size_t n = static_cast<std::size_t>(length * k_rate);
        // Whatever would run past the end of the buffer is dropped, so a layer never lengthens the
        // sound.
        for (std::size_t i = 0; i < n && first + i < s.size(); ++i) {
            double t = static_cast<double>(i) / k_rate;
            // Equal times give equal pitch ratios: the shot's slide from 130 to 45 Hz passes about
            // 76 Hz halfway, not 87.5. Both frequencies must be above zero.
            double f = f0 * std::pow(f1 / f0, t / length);
            // The depth is a share of the pitch: 0.06 swings it 6% up and down.
            if (vibrato_hz > 0) f *= 1 + vibrato_depth * std::sin(2 * k_pi * vibrato_hz * t);
            phase += f / k_rate;
            s[first + i] += amp * envelope(t, length, attack, decay) * wave_value(w, phase);
        }
    }

    // Noise through a one-pole low-pass (`smooth` 0..1: higher is darker).
    void noise(double start, double length, double amp, double smooth, double attack, double decay,
               Noise& source) {
        double y = 0;
        std::size_t first = static_cast<std::size_t>(start * k_rate);
        std::size_t n = static_cast<std::size_t>(length * k_rate);
        for (std::size_t i = 0; i < n && first + i < s.size(); ++i) {
            double t = static_cast<double>(i) / k_rate;
            // Each value keeps `smooth` of the last one, so quick changes are damped: 0 passes the
            // noise unchanged, 1 would give silence. `source` is taken by reference and moves on,
            // so repeated calls within a sound get different noise.
            y = smooth * y + (1 - smooth) * source.next();
            s[first + i] += amp * envelope(t, length, attack, decay) * y;
        }
    }

    // Scales to the given overall loudness (RMS over the whole clip, dB full scale), then rounds
    // off any peak above 0.95 with a soft limiter and scales again, so that every effect plays
    // at one loudness without clipping.
    void level(double rms_db) {
        const double target = std::pow(10.0, rms_db / 20);
        for (int pass = 0; pass < 6; ++pass) {
            double sum = 0;
            for (double v : s) sum += v * v;
            const double rms = s.empty() ? 0 : std::sqrt(sum / static_cast<double>(s.size()));
            if (rms <= 0) return;
            for (double& v : s) {
                v *= target / rms;
                if (std::abs(v) > 0.95) v = std::copysign(0.95 + 0.05 * std::tanh((std::abs(v) - 0.95) / 0.05), v);
            }
        }
    }

    // Scales to the given peak.
    void normalize(double peak) {
        // Scales whatever has been mixed so far, so it belongs after the last layer. A silent
        // buffer is left alone, as there is no peak to divide by.
        double m = 0;
        for (double v : s) m = std::max(m, std::abs(v));
        if (m > 0)
            for (double& v : s) v *= peak / m;
    }

    // Converts a copy to float; the Sound itself is unchanged.
    platform::Audio_clip clip(const std::string& name) const {
        std::vector<float> f(s.begin(), s.end());
        return platform::Audio_clip(name, 1, k_rate, std::move(f));
    }
};

// Equal temperament over MIDI note numbers: 69 is 440 Hz and 12 steps double it, so 81 gives 880
// Hz and 60 about 261.6 Hz.
double note(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

Sound shot() {
    Noise n;
    Sound s(0.45);
    s.noise(0, 0.45, 1.0, 0.55, 0.002, 0.07, n);
    s.tone(0, 0.4, 130, 45, 0.9, Wave::sine, 0.003, 0.12);
    s.level(k_effect_db);
    return s;
}

Sound super_shot() {
    Noise n;
    Sound s(0.9);
    s.noise(0, 0.6, 1.0, 0.5, 0.002, 0.12, n);
    s.tone(0, 0.6, 110, 40, 1.0, Wave::sine, 0.003, 0.2);
    s.tone(0.05, 0.8, 300, 1500, 0.35, Wave::square, 0.02, 0.35);
    for (int i = 0; i < 4; ++i)
        s.tone(0.35 + 0.1 * i, 0.2, note(84 + 3 * i), note(84 + 3 * i), 0.25, Wave::sine, 0.003,
               0.06);
    s.level(k_effect_db);
    return s;
}

Sound coin() {
    Sound s(0.32);
    s.tone(0, 0.08, note(83), note(83), 0.5, Wave::square, 0.002, 0.2);
    s.tone(0.07, 0.25, note(88), note(88), 0.5, Wave::square, 0.002, 0.09);
    s.level(k_effect_db);
    return s;
}

Sound trampoline() {
    Sound s(0.5);
    s.tone(0, 0.5, 160, 560, 0.8, Wave::sine, 0.004, 0.18, 14, 0.06);
    s.tone(0, 0.5, 320, 1120, 0.15, Wave::triangle, 0.004, 0.12, 14, 0.06);
    s.level(k_effect_db);
    return s;
}

Sound wall() {
    Noise n;
    Sound s(0.35);
    s.tone(0, 0.35, 95, 48, 1.0, Wave::sine, 0.002, 0.08);
    s.noise(0, 0.2, 0.6, 0.85, 0.001, 0.03, n);
    s.level(k_effect_db);
    return s;
}

Sound win() {
    Sound s(1.5);
    const int arp[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        s.tone(0.12 * i, 0.3, note(arp[i]), note(arp[i]), 0.5, Wave::triangle, 0.004, 0.12);
    for (int m : {72, 76, 79, 84})
        s.tone(0.5, 1.0, note(m), note(m), 0.3, Wave::triangle, 0.01, 0.4, 5, 0.004);
    s.level(k_effect_db);
    return s;
}

Sound lose() {
    Sound s(1.3);
    const int down[] = {67, 66, 65};
    for (int i = 0; i < 3; ++i)
        s.tone(0.25 * i, 0.28, note(down[i]), note(down[i]), 0.5, Wave::square, 0.005, 0.2);
    s.tone(0.75, 0.55, note(64), note(58), 0.5, Wave::square, 0.005, 0.35, 6, 0.01);
    s.level(k_effect_db);
    return s;
}

Sound click() {
    Noise n;
    Sound s(0.05);
    s.tone(0, 0.05, 2200, 1800, 0.8, Wave::sine, 0.0005, 0.008);
    s.noise(0, 0.01, 0.3, 0.2, 0.0005, 0.002, n);
    s.level(k_effect_db);
    return s;
}

// The aim indicator starts to swing: a rising two-note ping.
Sound aim() {
    Sound s(0.3);
    s.tone(0, 0.12, note(76), note(76), 0.5, Wave::sine, 0.002, 0.06);
    s.tone(0.1, 0.2, note(83), note(83), 0.5, Wave::sine, 0.002, 0.08);
    s.level(k_effect_db);
    return s;
}

// A crate or a bigger prize: the coin's two notes an octave lower, with a fifth above.
Sound coin_big() {
    Sound s(0.45);
    s.tone(0, 0.1, note(71), note(71), 0.5, Wave::square, 0.002, 0.2);
    s.tone(0.08, 0.35, note(76), note(76), 0.5, Wave::square, 0.002, 0.12);
    s.tone(0.08, 0.35, note(83), note(83), 0.3, Wave::triangle, 0.002, 0.12);
    s.level(k_effect_db);
    return s;
}

// The boost wall: a thud, then a rising whoosh.
Sound boost() {
    Noise n;
    Sound s(0.7);
    s.tone(0, 0.25, 90, 50, 0.9, Wave::sine, 0.002, 0.07);
    s.noise(0.05, 0.6, 0.7, 0.35, 0.15, 0.2, n);
    s.tone(0.05, 0.6, 200, 900, 0.35, Wave::triangle, 0.05, 0.2);
    s.level(k_effect_db);
    return s;
}

// Falling off the course: a long falling whistle.
Sound fall() {
    Sound s(0.9);
    s.tone(0, 0.9, 1400, 220, 0.6, Wave::sine, 0.01, 0.3, 6, 0.01);
    s.level(k_effect_db);
    return s;
}

// Crossing the finish line: a short bright chord.
Sound finish() {
    Sound s(0.6);
    for (int m : {79, 83, 86})
        s.tone(0, 0.55, note(m), note(m), 0.4, Wave::triangle, 0.003, 0.2);
    s.tone(0, 0.1, note(91), note(91), 0.3, Wave::square, 0.002, 0.04);
    s.level(k_effect_db);
    return s;
}

// The figure has crossed the finish: a rising brass-like call and a held major chord.
Sound fanfare() {
    Sound s(1.6);
    const int call[] = {67, 72, 76, 79};
    for (int i = 0; i < 4; ++i) {
        const double f = note(call[i]);
        s.tone(0.11 * i, 0.2, f, f, 0.45, Wave::square, 0.008, 0.12);
        s.tone(0.11 * i, 0.2, 2 * f, 2 * f, 0.12, Wave::triangle, 0.008, 0.1);
    }
    for (int m : {72, 76, 79, 84}) {
        s.tone(0.44, 1.15, note(m), note(m), 0.32, Wave::square, 0.02, 0.5, 5.5, 0.004);
        s.tone(0.44, 1.15, note(m) * 1.003, note(m) * 1.003, 0.2, Wave::triangle, 0.02, 0.6);
    }
    s.level(k_effect_db);
    return s;
}

// FIRE is pressed: the fuse's hiss and a spark.
Sound fire() {
    Noise n;
    Sound s(0.3);
    s.noise(0, 0.28, 0.8, 0.15, 0.01, 0.09, n);
    s.tone(0, 0.12, 1800, 900, 0.35, Wave::triangle, 0.001, 0.04);
    s.tone(0.02, 0.25, 220, 90, 0.5, Wave::sine, 0.003, 0.08);
    s.level(k_effect_db);
    return s;
}

// An upgrade bought: three rising coin notes with a bright sparkle over them.
Sound buy() {
    Sound s(0.55);
    const int up[] = {79, 84, 88};
    for (int i = 0; i < 3; ++i) {
        s.tone(0.07 * i, 0.3, note(up[i]), note(up[i]), 0.5, Wave::square, 0.002, 0.1);
        s.tone(0.07 * i, 0.3, 2 * note(up[i]), 2 * note(up[i]), 0.15, Wave::sine, 0.002, 0.08);
    }
    s.tone(0.2, 0.3, note(96), note(96), 0.2, Wave::triangle, 0.002, 0.07, 12, 0.01);
    s.level(k_effect_db);
    return s;
}

// A tap on an upgrade that cannot be paid: a low, flat double buzz.
Sound refuse() {
    Sound s(0.35);
    for (int i = 0; i < 2; ++i) {
        s.tone(0.14 * i, 0.12, 150, 140, 0.5, Wave::square, 0.003, 0.08);
        s.tone(0.14 * i, 0.12, 157, 147, 0.35, Wave::square, 0.003, 0.08);
    }
    s.level(k_effect_db);
    return s;
}

// The pointer enters a button: a soft high tick.
Sound hover() {
    Sound s(0.04);
    s.tone(0, 0.04, 3200, 3000, 0.5, Wave::sine, 0.0005, 0.01);
    s.level(k_effect_db);
    return s;
}

// A body is hurt: a short low punch.
Sound hit() {
    Noise n;
    Sound s(0.22);
    s.tone(0, 0.2, 180, 70, 1.0, Wave::sine, 0.001, 0.05);
    s.noise(0, 0.06, 0.5, 0.7, 0.0005, 0.015, n);
    s.level(k_effect_db);
    return s;
}

// A gun fires: a sharp crack with a short tail.
Sound gunshot() {
    Noise n;
    Sound s(0.4);
    s.noise(0, 0.4, 1.0, 0.2, 0.0005, 0.05, n);
    s.tone(0, 0.15, 220, 60, 0.7, Wave::sine, 0.0005, 0.04);
    s.level(k_effect_db);
    return s;
}

// A bullet or a spark strikes a surface: a dull knock.
Sound impact() {
    Noise n;
    Sound s(0.15);
    s.noise(0, 0.15, 0.8, 0.8, 0.0005, 0.025, n);
    s.tone(0, 0.1, 400, 200, 0.4, Wave::triangle, 0.0005, 0.02);
    s.level(k_effect_db);
    return s;
}

// 32 seconds at 120 beats a minute: sixteen bars, the progression C, A minor, F, G four times,
// with a melody over the last twelve. Every note ends inside the loop, so the end joins the start
// without a click.
Sound music_loop() {
    Noise n;
    const double beat = 0.5;
    Sound s(64 * beat);
    const int roots[] = {48, 45, 41, 43};  // C3 A2 F2 G2
    const std::array<int, 3> chords[] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    const int melody[4][4] = {{76, 79, 76, 72}, {76, 72, 69, 72}, {72, 69, 65, 69}, {74, 71, 67, 71}};
    for (int bar = 0; bar < 16; ++bar) {
        const int chord = bar % 4;
        double t0 = bar * 4 * beat;
        for (int b = 0; b < 4; ++b) {
            double t = t0 + b * beat;
            s.tone(t, beat * 0.9, note(roots[chord]), note(roots[chord]), 0.45, Wave::triangle,
                   0.005, 0.25);
            if (b % 2 == 0) s.tone(t, 0.18, 110, 45, 0.6, Wave::sine, 0.002, 0.06);  // kick
            if (b % 2 == 1) s.noise(t, 0.12, 0.25, 0.4, 0.001, 0.04, n);             // snare
            s.noise(t + beat / 2, 0.05, 0.12, 0.1, 0.001, 0.012, n);                 // hi-hat
            if (bar >= 4)
                s.tone(t, beat * 0.85, note(melody[chord][b]), note(melody[chord][b]), 0.22,
                       Wave::triangle, 0.01, 0.3, 5, 0.004);
        }
        for (int e = 0; e < 8; ++e) {
            int m = chords[chord][static_cast<std::size_t>(e % 3)] + (e >= 6 ? 12 : 0);
            s.tone(t0 + e * beat / 2, beat / 2 * 0.9, note(m + 12), note(m + 12), 0.18,
                   Wave::square, 0.004, 0.12);
        }
    }
    s.normalize(0.75);
    return s;
}

// The menus' music: 32 seconds at 90 beats a minute, twelve bars of soft pads and a slow
// arpeggio over A minor, F, C and G, with no drums; every note ends inside the loop.
Sound music_menu() {
    const double beat = 60.0 / 90.0;
    Sound s(48 * beat);
    const int roots[] = {45, 41, 48, 43};  // A2 F2 C3 G2
    const std::array<int, 3> chords[] = {{57, 60, 64}, {53, 57, 60}, {55, 60, 64}, {55, 59, 62}};
    for (int bar = 0; bar < 12; ++bar) {
        const int chord = bar % 4;
        const double t0 = bar * 4 * beat;
        s.tone(t0, 4 * beat * 0.95, note(roots[chord]), note(roots[chord]), 0.35, Wave::sine, 0.05,
               1.5);
        for (int m : chords[chord])
            s.tone(t0, 4 * beat * 0.95, note(m), note(m) * 1.002, 0.12, Wave::triangle, 0.4, 2.5,
                   4, 0.003);
        for (int e = 0; e < 8; ++e) {
            const int m = chords[chord][static_cast<std::size_t>(e % 3)] + 12 + (e % 4 == 3 ? 12 : 0);
            s.tone(t0 + e * beat / 2, beat * 0.45, note(m), note(m), 0.14, Wave::sine, 0.005, 0.35);
        }
    }
    s.normalize(0.55);
    return s;
}

// --- Button sprites --------------------------------------------------------------------------
// White pictures that a button's image colour tints: a rounded face, the same with a bright rim
// (the pointer over it) and a darker, sunken one (pressed). Edges are smoothed over one pixel.

platform::Rgba_image button_sprite(double rim, double shade, double sink) {
    const int w = 256, h = 96;
    const double r = 22;
    platform::Rgba_image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            // dx and dy are zero except within 22 pixels of a side, so the root measures from the
            // corner's centre in a corner and straight from the side elsewhere. In the middle
            // `outside` is -22, the deepest value it takes.
            const double dx = std::max({r - px, px - (w - r), 0.0});
            const double dy = std::max({r - py, py - (h - r), 0.0});
            const double outside = std::sqrt(dx * dx + dy * dy) - r;  // < 0 inside
            const double alpha = std::clamp(0.5 - outside, 0.0, 1.0);
            const double depth = -outside;                            // pixels in from the edge
            // A soft top light and a darker bottom band, shifted down when pressed.
            double v = shade * (1.0 - 0.18 * std::clamp((py - sink) / h, 0.0, 1.0));
            // The rim fades to nothing 5 pixels in, and the sum is held at full white.
            if (depth < 5) v = std::min(1.0, v + rim * (1 - depth / 5));
            const auto c = static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
            // Only alpha falls at the edge; the grey is not multiplied by it.
            img.at(x, y) = {c, c, c, static_cast<std::uint8_t>(std::lround(alpha * 255))};
        }
    return img;
}

// The joystick's base: a translucent disc inside a brighter ring; its knob: a solid disc,
// lighter at the top. White, for the image colour to tint; edges smoothed over one pixel.
platform::Rgba_image joystick_sprite(bool knob) {
    const int n = 256;
    const double c = n / 2.0, r = n / 2.0 - 2;
    platform::Rgba_image img(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const double d = std::hypot(x + 0.5 - c, y + 0.5 - c);
            const double edge = std::clamp(r + 0.5 - d, 0.0, 1.0);
            double alpha, value;
            if (knob) {
                alpha = edge;
                value = 0.82 + 0.18 * std::clamp(1 - (y + 0.5) / n * 1.4, 0.0, 1.0);
            } else {
                const double ring = std::clamp(1 - std::abs(d - (r - 7)) / 7, 0.0, 1.0);
                alpha = edge * std::max(0.28, ring);
                value = 1;
            }
            const auto v = static_cast<std::uint8_t>(std::lround(value * 255));
            img.at(x, y) = {v, v, v, static_cast<std::uint8_t>(std::lround(alpha * 255))};
        }
    return img;
}

// --- Intro clip -----------------------------------------------------------------------------

constexpr int k_width = 320;
constexpr int k_height = 180;
constexpr int k_fps = 24;
// intro_frame has the 2.5 s written out for its fade, so changing the frame count or rate means
// changing it there too.
constexpr int k_frames = 60;  // 2.5 s

struct Rgb {
    double r, g, b;
};

// One frame of four bytes per pixel, starting opaque white. set and darken leave the fourth byte
// at 255, so the picture stays opaque.
class Canvas {
  public:
    Canvas() : px_(static_cast<std::size_t>(k_width * k_height) * 4, 255) {}
    void set(int x, int y, Rgb c, double a = 1) {
        // Pixels off the frame are ignored, which lets the shapes run over its edges: the title
        // starts above it and the ball flies out at the right.
        if (x < 0 || y < 0 || x >= k_width || y >= k_height) return;
        std::uint8_t* p = &px_[static_cast<std::size_t>(y * k_width + x) * 4];
        auto mixc = [&](std::uint8_t& d, double v) {
            // The clamp must come before the cast, since converting an out-of-range double to a
            // byte is undefined. The sky's red does go past 255 near the bottom late in the clip.
            d = static_cast<std::uint8_t>(std::clamp(d * (1 - a) + v * a, 0.0, 255.0));
        };
        mixc(p[0], c.r);
        mixc(p[1], c.g);
        mixc(p[2], c.b);
    }
    void rect(int x0, int y0, int w, int h, Rgb c, double a = 1) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) set(x, y, c, a);
    }
    void disc(double cx, double cy, double r, Rgb c) {
        for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y)
            for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
                double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                // Solid up to r - 0.5 from the centre, then fading to nothing at r + 0.5, which
                // smooths the rim over one pixel.
                if (d < r + 0.5) set(x, y, c, std::clamp(r + 0.5 - d, 0.0, 1.0));
            }
    }
    void darken(double amount) {
        for (std::size_t i = 0; i < px_.size(); ++i)
            if (i % 4 != 3) px_[i] = static_cast<std::uint8_t>(px_[i] * (1 - amount));
    }
    const std::vector<std::uint8_t>& pixels() const { return px_; }

  private:
    std::vector<std::uint8_t> px_;
};

// 5 × 7 glyphs of the title's letters, one row per string.
const std::array<const char*, 7>& glyph(char c) {
    // The tables are static so that the returned reference outlives the call.
    static const std::array<const char*, 7> R{"11110", "10001", "10001", "11110",
                                              "10100", "10010", "10001"};
    static const std::array<const char*, 7> A{"01110", "10001", "10001", "11111",
                                              "10001", "10001", "10001"};
    static const std::array<const char*, 7> G{"01110", "10001", "10000", "10111",
                                              "10001", "10001", "01111"};
    static const std::array<const char*, 7> S{"01111", "10000", "10000", "01110",
                                              "00001", "00001", "11110"};
    static const std::array<const char*, 7> H{"10001", "10001", "10001", "11111",
                                              "10001", "10001", "10001"};
    static const std::array<const char*, 7> O{"01110", "10001", "10001", "10001",
                                              "10001", "10001", "01110"};
    static const std::array<const char*, 7> T{"11111", "00100", "00100", "00100",
                                              "00100", "00100", "00100"};
    switch (c) {
        case 'R':
            return R;
        case 'A':
            return A;
        case 'G':
            return G;
        case 'S':
            return S;
        case 'H':
            return H;
        case 'O':
            return O;
        // Also the answer for a letter without a table, so a new title needs its glyphs and cases
        // added first.
        default:
            return T;
    }
}

// Four pieces of one parabola that meet at 1. The first falls from 0 to 1; the others dip back to
// 0.75, 0.9375 and 0.984375, each a smaller bounce. The clamp gives 0 before the start and 1 after
// the end.
double bounce_out(double t) {
    t = std::clamp(t, 0.0, 1.0);
    auto arc = [](double u, double offset) { return 7.5625 * u * u + offset; };
    if (t < 1 / 2.75) return arc(t, 0);
    if (t < 2 / 2.75) return arc(t - 1.5 / 2.75, 0.75);
    if (t < 2.5 / 2.75) return arc(t - 2.25 / 2.75, 0.9375);
    return arc(t - 2.625 / 2.75, 0.984375);
}

// Depends on the frame number alone. Things are painted back to front, so the order of the steps
// decides what covers what.
Canvas intro_frame(int frame) {
    const double t = static_cast<double>(frame) / k_fps;
    Canvas c;
    // Evening sky, brightening as the clip goes on.
    for (int y = 0; y < k_height; ++y) {
        double v = static_cast<double>(y) / k_height;
        Rgb sky{30 + 200 * v + 20 * t, 40 + 90 * v + 10 * t, 110 - 40 * v};
        c.rect(0, y, k_width, 1, sky);
    }
    c.rect(0, 150, k_width, 30, Rgb{60, 130, 60});
    // The cannon, tilted up at the left.
    for (int i = 0; i < 34; ++i) c.disc(28 + i * 0.8, 146 - i * 0.4, 7, Rgb{45, 45, 55});
    c.disc(26, 150, 9, Rgb{90, 60, 30});
    // The flying figure's arc, with a trail.
    const double launch = 0.4;
    // u is the time since launch in seconds, and y grows downward. The flight starts at (56, 130),
    // peaks at (206, 100) after one second and passes the right edge after about 1.76.
    auto arc = [&](double u) { return std::pair{56 + 150 * u, 130 - 60 * u + 30 * u * u}; };
    // Dots every 0.05 s over the last half second of flight. Before the launch k starts at or
    // beyond t, so nothing is drawn.
    for (double k = std::max(launch, t - 0.5); k < t; k += 0.05) {
        auto [x, y] = arc(k - launch);
        c.disc(x, y, 2, Rgb{255, 240, 200});
    }
    if (t >= launch) {
        auto [x, y] = arc(t - launch);
        c.disc(x, y, 6, Rgb{230, 60, 40});
    }
    // The title drops in, letter by letter, and bounces.
    const std::string title = "RAGSHOT";
    const int cell = 6, letter_w = 5 * cell, gap = cell;
    // Seven letters of 30 pixels with gaps of 6 make 246, leaving 37 on each side.
    const int total_w = static_cast<int>(title.size()) * (letter_w + gap) - gap;
    for (std::size_t i = 0; i < title.size(); ++i) {
        // Each letter starts 0.1 s after the one before and takes 0.7 s, so the last settles at
        // 1.3 s, well before the fade.
        double p = bounce_out((t - 0.1 * static_cast<double>(i)) / 0.7);
        int x0 = (k_width - total_w) / 2 + static_cast<int>(i) * (letter_w + gap);
        // From -60, where the 42-pixel letter is wholly out of sight, down to 34.
        int y0 = static_cast<int>(-60 + (34 + 60) * p);
        const auto& g = glyph(title[i]);
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (g[static_cast<std::size_t>(row)][col] == '1') {
                    // The half-transparent shadow falls to the right and below. Cells there are
                    // drawn later, so it never dirties a lit cell of the letter.
                    c.rect(x0 + col * cell + 3, y0 + row * cell + 3, cell, cell, Rgb{20, 10, 30},
                           0.5);
                    c.rect(x0 + col * cell, y0 + row * cell, cell, cell, Rgb{255, 210, 60});
                }
    }
    // The last third of a second fades to black, into the next scene's own fade.
    const double fade_start = 2.5 - 1.0 / 3.0;
    // Must come last, as it dims whatever is already drawn. The final frame, at 59/24 s, is dimmed
    // by 0.875.
    if (t > fade_start) c.darken(std::clamp((t - fade_start) / (1.0 / 3.0), 0.0, 1.0));
    return c;
}

// --- Output ---------------------------------------------------------------------------------

bool write_file(const fs::path& path, const std::vector<std::byte>& bytes) {
    // Binary mode stops newline bytes in the data from being translated on Windows.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// The writer is created, given the frames in order and then finished; the first step to fail
// prints the writer's message and ends it.
bool write_intro(const fs::path& path) {
    std::string error;
    auto writer = platform::Video_writer::create(path, k_width, k_height, k_fps, 350000, error);
    if (!writer) {
        std::fprintf(stderr, "ragshot-make-media: %s\n", error.c_str());
        return false;
    }
    for (int f = 0; f < k_frames; ++f) {
        // The temporary canvas lives until the end of this full expression, so the pixels stay
        // valid during the call.
        if (!writer->write_frame(intro_frame(f).pixels())) {
            std::fprintf(stderr, "ragshot-make-media: %s\n", writer->error().c_str());
            return false;
        }
    }
    if (!writer->finish()) {
        std::fprintf(stderr, "ragshot-make-media: %s\n", writer->error().c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    bool help = false;
    std::string out_dir = RAGSHOT_SOURCE_ASSETS;
    platform::Command_line cl("ragshot-make-media",
                              "Generates the game's sound effects, music loop and intro clip.");
    cl.flag("--help", "show this help and exit", &help);
    cl.option("--out", "DIR",
              "assets folder to write audio/ and video/ into (default: the source tree's)",
              &out_dir);
    if (auto error = cl.parse(argc, argv)) {
        std::fprintf(stderr, "ragshot-make-media: %s\n", error->c_str());
        return 2;
    }
    if (help) {
        std::printf("%s", cl.help().c_str());
        return 0;
    }
    const fs::path root = out_dir;
    std::error_code ec;
    fs::create_directories(root / "audio", ec);
    fs::create_directories(root / "video", ec);
    if (ec) {
        std::fprintf(stderr, "ragshot-make-media: cannot make folders under '%s': %s\n",
                     root.string().c_str(), ec.message().c_str());
        return 1;
    }

    const std::pair<const char*, std::function<Sound()>> sounds[] = {
        {"shot", shot},
        {"super_shot", super_shot},
        {"coin", coin},
        {"trampoline", trampoline},
        {"wall", wall},
        {"win", win},
        {"lose", lose},
        {"click", click},
        {"music_loop", music_loop},
        {"aim", aim},
        {"coin_big", coin_big},
        {"boost", boost},
        {"fall", fall},
        {"finish", finish},
        {"fanfare", fanfare},
        {"fire", fire},
        {"buy", buy},
        {"refuse", refuse},
        {"music_menu", music_menu},
        {"hover", hover},
        {"hit", hit},
        {"gunshot", gunshot},
        {"impact", impact},
    };
    for (const auto& [name, make] : sounds) {
        fs::path path = root / "audio" / (std::string(name) + ".wav");
        auto bytes = platform::encode_wav_pcm16(make().clip(name));
        if (!write_file(path, bytes)) {
            std::fprintf(stderr, "ragshot-make-media: cannot write '%s'\n", path.string().c_str());
            return 1;
        }
        std::printf("%s (%zu bytes)\n", path.string().c_str(), bytes.size());
    }
    fs::create_directories(root / "sprites", ec);
    const std::pair<const char*, platform::Rgba_image> sprites[] = {
        {"button", button_sprite(0.0, 1.0, 0)},
        {"button_hover", button_sprite(0.6, 1.0, 0)},
        {"button_pressed", button_sprite(0.0, 0.72, 20)},
        {"joystick_base", joystick_sprite(false)},
        {"joystick_knob", joystick_sprite(true)},
    };
    for (const auto& [name, image] : sprites) {
        fs::path path = root / "sprites" / (std::string(name) + ".png");
        std::string error;
        if (!platform::write_png(path, image, error)) {
            std::fprintf(stderr, "ragshot-make-media: cannot write '%s': %s\n", path.string().c_str(),
                         error.c_str());
            return 1;
        }
        std::printf("%s\n", path.string().c_str());
    }
    const fs::path intro = root / "video" / "intro.mp4";
    if (!write_intro(intro)) return 1;
    std::printf("%s (%ju bytes)\n", intro.string().c_str(),
                static_cast<std::uintmax_t>(fs::file_size(intro, ec)));
    return 0;
}

#pragma once
// A player for headless runs: waits for the aim indicator to reach the wanted value, fires
// through the fire button, optionally steers with the joystick toward the course centre, and
// waits until the run has ended and the results panel has finished its tally. Every action is an
// input event queued for the next frame, so a recorded run replays exactly.

#include <iosfwd>
#include <optional>
#include <string>

#include "platform/scene/engine.h"

struct Autoplay_settings {
    // Indicator value to fire at, -1..1.
    float aim = 0;
    // Drag the joystick toward the course centre while the figure flies.
    bool steer = false;
    // Game seconds from the autoplay's start after which an unfinished run is given up.
    double timeout_seconds = 600;
};

// The figures of one finished (or given up) run.
struct Run_figures {
    std::string scene;
    std::string outcome;  // "win", "lose" or "timeout"
    int distance = 0;
    int distance_money = 0;
    int collision_money = 0;
    int bonus = 0;
    int total = 0;
    int money = 0;
    bool super_shot = false;
    // Frames and game seconds since the autoplay began.
    long long frames = 0;
    double seconds = 0;

    // One JSON object on one line, keys in a fixed order.
    std::string to_json() const;
};

class Autoplay {
public:
    Autoplay(platform::Engine& engine, Autoplay_settings settings);

    // Call before each frame is stepped: queues this frame's input.
    void before_frame();
    // True once the run has ended and the results panel has counted everything, or time is up.
    bool done() const;
    bool timed_out() const;
    Run_figures figures() const;

private:
    void fire_when_aimed();
    void steer();

    platform::Engine& engine_;
    Autoplay_settings settings_;
    // The engine's clock when the autoplay began: one engine may play many runs in a row.
    double start_time_ = 0;
    long long start_frame_ = 0;
    bool fire_queued_ = false;
    bool fire_pressed_ = false;
    platform::Vec2 fire_at_;
    bool joystick_held_ = false;
    std::string joystick_name_;
};

// Steps `engine` (with a level loaded) frame by frame under the autoplay until done; prints the
// figures line to `out` and returns 0, or 3 after a timeout.
int run_autoplay(platform::Engine& engine, const Autoplay_settings& settings, std::ostream& out);

// Steps `engine` until its frame count reaches `frames` without acting (a replay's recorded input
// plays), then prints the figures line as run_autoplay does and returns its exit code.
int replay_autoplay(platform::Engine& engine, long long frames, std::ostream& out);

namespace platform {
struct App_options;
}
// The --autoplay command of the game executable (see platform::Autoplay_driver). A scene that is
// not a level gets a message naming the levels of the build, and k_exit_usage.
int autoplay_driver(platform::Engine& engine, const platform::App_options& options,
                    std::ostream& out, std::ostream& err);

#pragma once
// An autoplay run of the game's command line, in-process, that writes down where the flying
// figure's body is at the end of every frame.

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/autoplay.h"
#include "game/game_types.h"
#include "launch/player_control.h"
#include "commands/app_commands.h"

namespace game_test {

struct Watched_run {
    int code = 0;
    std::string err;
    nlohmann::json figures;            // the figures line the run printed
    std::vector<platform::Vec3> path;  // the figure's body, one point a frame once it is there

    // The first point past `z` along the course, or nothing when the figure never got there.
    const platform::Vec3* first_past_z(float z) const {
        for (const platform::Vec3& p : path)
            if (p.z > z) return &p;
        return nullptr;
    }
    // The first point below `y`.
    const platform::Vec3* first_below(float y) const {
        for (const platform::Vec3& p : path)
            if (p.y < y) return &p;
        return nullptr;
    }
};

// `args` follow "--headless --autoplay"; they name the scene, seed, aim and data folder.
inline Watched_run watch_autoplay(std::vector<std::string> args) {
    Watched_run run;
    // The autoplay command's own loop, with a look at the figure after each frame.
    auto watching = [&run](platform::Engine& engine, const platform::App_options& options,
                           std::ostream& out, std::ostream&) {
        Autoplay_settings settings;
        settings.aim = options.aim;
        settings.steer = options.steer;
        Autoplay player(engine, settings);
        while (!player.done()) {
            player.before_frame();
            engine.step_frame(1.0f / 60.0f);
            if (auto* figure = engine.find_active<Player_control>())
                run.path.push_back(figure->transform().position());
        }
        const Run_figures f = player.figures();
        out << f.to_json() << "\n";
        return f.outcome == "timeout" ? 3 : 0;
    };
    args.insert(args.begin(), {"--headless", "--autoplay"});
    std::ostringstream out, err;
    run.code = platform::run_app(args, game_registry(), out, err, watching);
    run.err = err.str();
    std::string last;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) last = line;
    run.figures = nlohmann::json::parse(last, nullptr, false);
    return run;
}

}  // namespace game_test

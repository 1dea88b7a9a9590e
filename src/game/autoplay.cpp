/*
 * Plays a level unattended by queuing pointer events, then prints the result as one JSON line.
 * autoplay_driver picks a replay or a live run; a live run alternates before_frame and step_frame
 * until done() holds, then reads figures(). Firing and steering use separate pointers, each with
 * flags that remember whether its press still needs a release. State of the run itself is read
 * afresh from the cannon, the game state and the results panel on each call.
 */
#include "game/autoplay.h"

#include <cmath>
#include <iomanip>
#include <ostream>
#include <sstream>

#include "core/game_administrator.h"
#include "hud/end_game_ui.h"
#include "launch/cannon.h"
#include "launch/fire_cannon_button.h"
#include "launch/joystick.h"
#include "launch/player_control.h"
#include "game/levels.h"
#include "platform/input/input.h"
#include "commands/app_commands.h"
#include "platform/ui/ui_system.h"

namespace {

// How close the indicator must be to the wanted aim before the fire button is pressed.
constexpr float k_aim_tolerance = 0.02f;
// Beyond this distance from the course axis the steering pulls back toward it.
constexpr float k_centre_band = 0.75f;
// A drag this far (pixels) past the joystick's centre is a full deflection on any layout.
constexpr float k_reach = 4000;
// The finger that steers; the mouse is pointer -1.
constexpr int k_pointer = 1;
// The finger that presses the fire button.
constexpr int k_fire_pointer = 2;

}  // namespace

std::string Run_figures::to_json() const {
    std::ostringstream out;
    // The classic locale keeps the decimal point a dot and leaves digits ungrouped; a global
    // locale could otherwise write 1,000 and break the JSON.
    out.imbue(std::locale::classic());
    // std::fixed and the precision are set just ahead of seconds, so they shape that number alone:
    // 12.5 is written as 12.500.
    out << "{\"scene\":\"" << scene << "\",\"outcome\":\"" << outcome << "\",\"distance\":" << distance
        << ",\"distance_money\":" << distance_money << ",\"collision_money\":" << collision_money
        << ",\"bonus\":" << bonus << ",\"total\":" << total << ",\"money\":" << money
        << ",\"super_shot\":" << (super_shot ? "true" : "false") << ",\"frames\":" << frames
        << ",\"seconds\":" << std::fixed << std::setprecision(3) << seconds << "}";
    return out.str();
}

Autoplay::Autoplay(platform::Engine& engine, Autoplay_settings settings)
    : engine_(engine),
      settings_(settings),
      start_time_(engine.time().time),
      start_frame_(engine.time().frame) {}

void Autoplay::before_frame() {
    fire_when_aimed();
    if (settings_.steer) steer();
}

// Clicks the fire button once per Autoplay, over two frames. fire_queued_ stays set after the
// press and blocks a second shot, while fire_pressed_ lasts until the next call, which sends the
// release. The release has to be tested first: by then fire_queued_ is already true, and its early
// return would leave the finger down.
void Autoplay::fire_when_aimed() {
    auto& input = engine_.subsystem<platform::Input>();
    if (fire_pressed_) {
        // Released one frame after the press, where it was pressed: a click.
        input.queue(platform::Input_event::of_pointer(platform::Input_event::Type::pointer_up,
                                                      fire_at_, k_fire_pointer));
        fire_pressed_ = false;
        return;
    }
    if (fire_queued_) return;
    Cannon* cannon = Cannon::Instance();
    // Start_bool is still set while the cannon waits for its shot; figures() reads it as cleared
    // once the launch has happened.
    if (!cannon || !cannon->started() || !cannon->Start_bool) return;
    // With an aim of 0.5 the press goes out while the indicator is between about 0.48 and 0.52. If
    // a frame steps over that window, nothing is recorded and later frames try again.
    if (std::fabs(cannon->Value_indicator - settings_.aim) > k_aim_tolerance) return;
    auto* button = engine_.find_active<Fire_cannon_button>();
    // A missing button, or one without a screen position, returns before either flag is set, so
    // the next frame makes a new attempt.
    if (!button) return;
    auto at = engine_.subsystem<platform::Ui_system>().screen_center_of(button->object());
    if (!at) return;
    // Kept for the release, so that both halves of the click use the same point even if the button
    // moves in between.
    fire_at_ = *at;
    input.queue(platform::Input_event::of_pointer(platform::Input_event::Type::pointer_down, fire_at_,
                                                  k_fire_pointer));
    fire_queued_ = true;
    fire_pressed_ = true;
}

// Holds the joystick with one finger: a press at its centre on the first usable frame, a move on
// each later one, and a release when steering can't go on. joystick_held_ carries that state
// between frames and keeps presses and releases paired.
void Autoplay::steer() {
    auto* flight = engine_.find_active<Player_control>();
    Game_administrator* game = Game_administrator::Instance();
    Joystick* joystick = game ? game->Find_out_joystick<Joystick>() : nullptr;
    auto& input = engine_.subsystem<platform::Input>();
    platform::Vec2 centre;
    bool on_screen = false;
    if (joystick) {
        if (auto c = engine_.subsystem<platform::Ui_system>().screen_center_of(joystick->object())) {
            centre = *c;
            on_screen = true;
        }
    }
    // Once the flight is over or the joystick is gone, the finger is lifted once; later calls find
    // joystick_held_ false and queue nothing.
    if (!flight || !flight->started() || !on_screen || (game && game->End_game_bool)) {
        if (joystick_held_) {
            input.queue(platform::Input_event::of_pointer(platform::Input_event::Type::pointer_up,
                                                          centre, k_pointer));
            joystick_held_ = false;
        }
        return;
    }
    // The press takes a frame of its own at the exact centre, so the drag that follows is measured
    // from there.
    if (!joystick_held_) {
        input.queue(platform::Input_event::of_pointer(platform::Input_event::Type::pointer_down,
                                                      centre, k_pointer));
        joystick_held_ = true;
        return;
    }
    const float x = flight->transform().position().x;
    // Full deflection or none: x = 0.9 gives dx = -1 and a target 4000 pixels left of centre, x =
    // -0.9 the opposite. At x = 0.5 dx stays 0, and the move is still sent because it brings the
    // stick back to neutral.
    float dx = 0;
    if (x > k_centre_band) dx = -1;
    if (x < -k_centre_band) dx = 1;
    input.queue(platform::Input_event::of_pointer(platform::Input_event::Type::pointer_move,
                                                  centre + platform::Vec2{dx * k_reach, 0}, k_pointer));
}

// The end flag alone isn't enough, since figures() takes the money amounts from the results panel,
// which may still be counting. The time limit comes first, so a level without a game state or a
// panel ends too.
bool Autoplay::done() const {
    if (timed_out()) return true;
    Game_administrator* game = Game_administrator::Instance();
    End_game_UI* results = End_game_UI::Instance();
    return game && game->End_game_bool && results && results->Find_out_tally_done();
}

bool Autoplay::timed_out() const {
    // Counted on the engine's clock, not on real time: an engine already at 50 seconds with the
    // default limit of 600 gives up at 650.
    return engine_.time().time - start_time_ >= settings_.timeout_seconds;
}

// Reads the result from whatever exists; a missing game state or panel leaves its fields at zero.
// The super-shot test needs Start_bool cleared, because until then Value_indicator holds the aim;
// comparing with == works as 1.25 has an exact binary form.
Run_figures Autoplay::figures() const {
    Run_figures f;
    if (platform::Scene* s = engine_.active_scene()) f.scene = s->name();
    Game_administrator* game = Game_administrator::Instance();
    End_game_UI* results = End_game_UI::Instance();
    Cannon* cannon = Cannon::Instance();
    // The same condition as in done(), without the clock: a run whose tally finishes just as the
    // limit passes still counts as a win or a loss.
    if (game && game->End_game_bool && results && results->Find_out_tally_done()) {
        f.outcome = game->Find_out_win() ? "win" : "lose";
    } else {
        f.outcome = "timeout";
    }
    if (game) {
        f.distance = game->Find_out_paid_distance();
        f.money = game->Money;
    }
    if (results) {
        f.distance_money = results->Distance_money;
        f.collision_money = results->Collision_money;
        f.bonus = results->Bonus_money;
        f.total = results->Total_money;
    }
    // The cannon replaces the indicator by the force multiplier at the launch: 1.25 for a super shot.
    f.super_shot = cannon && !cannon->Start_bool && cannon->Value_indicator == 1.25f;
    // Relative to the start: a run begun at frame 500 and read at frame 620 reports 120.
    f.frames = engine_.time().frame - start_frame_;
    f.seconds = engine_.time().time - start_time_;
    return f;
}

int run_autoplay(platform::Engine& engine, const Autoplay_settings& settings, std::ostream& out) {
    Autoplay player(engine, settings);
    constexpr float k_frame = 1.0f / 60.0f;
    while (!player.done()) {
        // Input has to be queued before the step that is to consume it; the other way round each
        // action would come a frame late.
        player.before_frame();
        engine.step_frame(k_frame);
    }
    Run_figures f = player.figures();
    out << f.to_json() << "\n";
    // A lost run returns 0 just as a won one does; 3 says only that the run didn't finish.
    return f.outcome == "timeout" ? 3 : 0;
}

int replay_autoplay(platform::Engine& engine, long long frames, std::ostream& out) {
    // before_frame is never called on this object, so its settings don't matter; it only notes the
    // starting clock and gathers the figures.
    Autoplay observer(engine, {});
    constexpr float k_frame = 1.0f / 60.0f;
    while (engine.time().frame < frames) engine.step_frame(k_frame);
    // `frames` is an absolute engine count: starting at frame 10 with 100 asked for, the loop
    // steps 90 times, and not at all if the count is already reached. An outcome of "timeout" here
    // means the run was unfinished at that frame.
    Run_figures f = observer.figures();
    out << f.to_json() << "\n";
    return f.outcome == "timeout" ? 3 : 0;
}

int autoplay_driver(platform::Engine& engine, const platform::App_options& options,
                    std::ostream& out, std::ostream& err) {
    // Decided before the level check, so a replay is stepped whatever scene is loaded.
    if (options.replay_frames > 0) return replay_autoplay(engine, options.replay_frames, out);
    if (!is_level_loaded(engine)) {
        // Without a cannon to fire the run would only wait for its time limit.
        const std::string scene = engine.active_scene() ? engine.active_scene()->name() : "?";
        // The scene's name is copied beforehand because this call loads the build's scenes one
        // after another and ends with none loaded, which would leave a reference to the name
        // dangling.
        std::vector<Build_level> levels =
            levels_of_build(engine, engine.subsystem<platform::Scene_manager>());
        err << "ragshot: --autoplay plays a level, and scene '" << scene
            << "' is not one (it has no cannon to fire); ";
        if (levels.empty()) {
            err << "this build has no levels\n";
        } else {
            err << "the levels are";
            for (size_t i = 0; i < levels.size(); ++i) err << (i ? ", " : " ") << levels[i].name;
            err << "\n";
        }
        return platform::k_exit_usage;
    }
    // Only the aim and steering come from the options; the time limit keeps its default.
    Autoplay_settings settings;
    settings.aim = options.aim;
    settings.steer = options.steer;
    return run_autoplay(engine, settings, out);
}

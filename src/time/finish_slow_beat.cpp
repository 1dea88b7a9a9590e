#include "time/finish_slow_beat.h"

#include "core/game_administrator.h"

void Finish_slow_beat::on_start() {
    Game_administrator::End_game_event().add_listener(this, &Finish_slow_beat::Run_ended);
}

void Finish_slow_beat::Run_ended() {
    if (Game_administrator* game = Game_administrator::Instance(); game && game->Find_out_win())
        Play_beat();
}

void Finish_slow_beat::Play_beat() {
    if (Played_bool || Time_scale <= 0) return;
    Played_bool = true;
    start_routine(Beat());
}

platform::Routine Finish_slow_beat::Beat() {
    auto& time = engine().time();
    time.time_scale = Time_scale;
    Slowing_bool = true;
    float left = Beat_time;
    while (left > 0) {
        co_await platform::Next_frame{};
        left -= time.unscaled_frame_time;
    }
    // Someone else has set the time scale since (the game menu's pause): theirs stands.
    if (time.time_scale == Time_scale) time.time_scale = 1;
    Slowing_bool = false;
}

void Finish_slow_beat::on_destroy() {
    // A scene left during the beat must not leave the next one slowed.
    if (Slowing_bool && engine().time().time_scale == Time_scale) engine().time().time_scale = 1;
}

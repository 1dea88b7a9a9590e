/*
 * Keeps a listener's slowed state in step with the game state's time-dilation switch. Active_bool
 * guards both transitions, so On_dilation and Off_dilation alternate even when the switch repeats
 * the same value.
 */
#include "time/slow_motion_change.h"

#include "core/game_administrator.h"

void Slow_motion_change::on_start() {
    Game_administrator* game = Game_administrator::Instance();
    if (!game) return;
    Time_dilation_factor = game->Find_out_Time_dilation_factor();
    game->Time_dilation_d.add(this, &Slow_motion_change::Time_dilation_active);
    // Joins a slow-down already under way; the factor was read above, so On_dilation can use it.
    if (game->Find_out_time_dilation_bool() && !Active_bool) {
        On_dilation();
        Active_bool = true;
    }
}

void Slow_motion_change::on_disable() {
    if (Game_administrator* game = Game_administrator::Instance())
        game->Time_dilation_d.remove(this, &Slow_motion_change::Time_dilation_active);
}

void Slow_motion_change::Time_dilation_active(bool active) {
    if (active && !Active_bool) {
        On_dilation();
        Active_bool = true;
    } else if (!active && Active_bool) {
        Off_dilation();
        Active_bool = false;
    }
}

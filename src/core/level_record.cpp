/*
 * Listens for the end-of-run event and turns the game state's figures into one stored record,
 * keeping the outcome for later readers.
 */
#include "core/level_record.h"

#include "core/game_administrator.h"

void Level_record::on_start() {
    Game_administrator::End_game_event().add_listener(this, &Level_record::Record);
}

void Level_record::Record() {
    Game_administrator* game = Game_administrator::Instance();
    // A repeated event changes nothing; otherwise the second pass would overwrite First_win and
    // the previous bests in Outcome.
    if (!game || Recorded_bool) return;
    const std::int32_t index_lvl = game->Find_out_Index_lvl();
    Level_run run;
    run.Win = game->Find_out_win();
    run.Distance = game->Find_out_paid_distance();
    // The total the results panel counts and the wallet gained: each hit's rounding included.
    run.Total = run.Distance + game->Find_out_paid_collision_money() + game->Find_out_paid_bonus();
    run.Super_shot = game->Find_out_super_shot();
    Outcome = Level_progress::Record_run(index_lvl, run, Level_star_marks{Star_total_mark});
    Recorded_bool = true;
}

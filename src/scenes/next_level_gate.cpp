#include "scenes/next_level_gate.h"

#include "core/game_administrator.h"
#include "core/level_progress.h"
#include "platform/scene/scene_object.h"

void Next_level_gate::on_enable() {
    Game_administrator* game = Game_administrator::Instance();
    if (!game || !Next_level_button) return;
    // The build lists the levels in their numbers' order, so the next scene is level n + 1.
    Next_level_button->set_active(Level_progress::Is_open(game->Find_out_Index_lvl() + 1));
}

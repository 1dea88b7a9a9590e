#include "course/slow_motion_zone.h"

#include "core/game_administrator.h"
#include "launch/player_control.h"
#include "platform/physics/collider.h"

void Slow_motion_zone::on_trigger_enter(platform::Collider& other) {
    if (!Active || !other.object().get_component_in_parent<Player_control>()) return;
    Game_administrator* game = Game_administrator::Instance();
    if (!game || game->End_game_bool) return;
    Active = false;
    game->Time_dilation_active(true);
    invoke("Slow_motion_end", Duration, &Slow_motion_zone::Slow_motion_end);
}

void Slow_motion_zone::Slow_motion_end() {
    if (Game_administrator* game = Game_administrator::Instance()) game->Time_dilation_active(false);
}

#include "course/slow_motion_zone.h"

#include "core/game_administrator.h"
#include "launch/player_control.h"
#include "platform/physics/collider.h"

void Slow_motion_zone::on_trigger_enter(platform::Collider& other) {
    // The figure's own object, as the finish recognises it: a limb reaching in first would slow
    // the figure below the stall speed before the finish counts it.
    if (!Active || !other.object().get_component<Player_control>()) return;
    // Also when the finish, in the same physics step, has just ended the run.
    Game_administrator* game = Game_administrator::Instance();
    if (!game) return;
    Active = false;
    game->Time_dilation_active(true);
    invoke("Slow_motion_end", Duration, &Slow_motion_zone::Slow_motion_end);
}

void Slow_motion_zone::Slow_motion_end() {
    if (Game_administrator* game = Game_administrator::Instance()) game->Time_dilation_active(false);
}

/*
 * Filters what enters by the flight control and the exclusion list, then runs the event, the end
 * of the game and the effects in that order. Without a Game_administrator the event and effects
 * still run.
 */
#include "course/finish_trigger.h"

#include "core/game_administrator.h"
#include "course/player_contact.h"
#include "platform/physics/collider.h"

void Finish_trigger::on_trigger_enter(platform::Collider& other) {
    platform::Scene_object& entering = other.object();
    if (!player_control_on(&entering) || !Counts_as_finish(entering)) return;
    Event.invoke();
    if (auto* game = Game_administrator::Instance()) game->End_game(true);
    for (const auto& effect : PS_array)
        if (effect) effect->play();
}

bool Finish_trigger::Counts_as_finish(const platform::Scene_object& object) const {
    // Compares identity, so listing an object does not exclude its children.
    for (const auto& excluded : Obj_finish_list)
        if (excluded.get() == &object) return false;
    return true;
}

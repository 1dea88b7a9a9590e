/*
 * Both contact callbacks share the Active flag, so a figure that touches with several limbs, or
 * through trigger and collider alike, is paid for once.
 */
#include "course/object_kick_money.h"

#include "core/game_administrator.h"
#include "course/player_contact.h"
#include "hud/interface_administrator.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_types.h"

void Object_kick_money::on_trigger_enter(platform::Collider& other) {
    if (!player_control_on(&other.object()) || !Active) return;
    Add_money();
    // Cleared after the payment, so handlers of Pay_event still see Active as true.
    Active = false;
}

void Object_kick_money::on_collision_enter(const platform::Collision& collision) {
    if (!player_control_on(collision.object) || !Active) return;
    Add_money();
    Active = false;
}

void Object_kick_money::Add_money() {
    // A missing game state or interface skips only its own part; the event is raised regardless.
    if (auto* game = Game_administrator::Instance()) game->Money_collision_add(Money);
    if (auto* ui = Interface_administrator::Instance())
        ui->Spawn_coin(transform().position() + platform::Vec3{0, 1, 0}, Money);
    Pay_event.invoke();
}

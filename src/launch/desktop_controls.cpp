/*
 * Subscribes to the input poller and passes its callbacks on to the cannon and to the joystick's
 * events. Steering_bool remembers that a press was raised, so that it is followed by a single
 * release.
 */
#include "launch/desktop_controls.h"

#include "core/game_administrator.h"
#include "launch/cannon.h"
#include "launch/controller_player.h"
#include "launch/joystick.h"

void Desktop_controls::on_start() {
    if (!Joystick_script)
        if (Game_administrator* game = Game_administrator::Instance())
            Joystick_script.reset(game->Find_out_joystick<Joystick>());
    if (Controller_player* poller = Controller_player::Instance()) {
        poller->Attack_d.add(this, &Desktop_controls::Attack);
        poller->Move_d.add(this, &Desktop_controls::Move);
        Subscribed_bool = true;
    }
}

void Desktop_controls::on_disable() {
    // Comes before unsubscribing and its early return, so that a held joystick is let go in either
    // case.
    Release();
    if (!Subscribed_bool) return;
    if (Controller_player* poller = Controller_player::Instance()) {
        poller->Attack_d.remove(this, &Desktop_controls::Attack);
        poller->Move_d.remove(this, &Desktop_controls::Move);
    }
    Subscribed_bool = false;
}

void Desktop_controls::Attack() {
    if (engine().time().time_scale == 0) return;
    if (Cannon* cannon = Cannon::Instance()) cannon->Fire();
}

void Desktop_controls::Move(int _vertical, int _horizontal) {
    if (!Joystick_script) return;
    // Move arrives every frame, zeros included, so letting go of the keys or stopping time ends
    // the press here.
    if ((_vertical == 0 && _horizontal == 0) || engine().time().time_scale == 0) {
        Release();
        return;
    }
    // Position first, then the press: the order that Joystick::on_pointer_down uses.
    Joystick_script->Touch_position_event.invoke(
        platform::Vec2{static_cast<float>(_horizontal), static_cast<float>(_vertical)});
    if (!Steering_bool) {
        Steering_bool = true;
        Joystick_script->Touch_activity.invoke(true);
    }
}

void Desktop_controls::Release() {
    if (!Steering_bool) return;
    Steering_bool = false;
    if (!Joystick_script) return;
    // The zero vector replaces the last direction that the listeners were given.
    Joystick_script->Touch_position_event.invoke(platform::Vec2{0, 0});
    Joystick_script->Touch_activity.invoke(false);
}

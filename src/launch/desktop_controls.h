#pragma once
// Desktop play through the input poller: its attack key fires the cannon, and its move keys
// steer the flying figure through the on-screen joystick's own events, as a finger would (held
// keys press the joystick, letting go releases it). Keys do nothing while the game stands
// (time scale 0: the game menu is open). Placed beside the level's Controller_player.

#include "platform/math/vec.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

class Joystick;

class Desktop_controls : public platform::Behaviour {
  public:
    // The joystick whose events the keys raise; the one registered with the game state when
    // absent at the start.
    platform::Ref<Joystick> Joystick_script;

    void on_start() override;
    void on_disable() override;

  private:
    void Attack();
    void Move(int _vertical, int _horizontal);
    void Release();

    // The keys are pressing the joystick now.
    bool Steering_bool = false;
    bool Subscribed_bool = false;
};

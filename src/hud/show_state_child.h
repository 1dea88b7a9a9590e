#pragma once
// A behaviour of an interface controller's states that shows what the state stands for: while the
// controller is in the state, the child of the controller's object named like the state is shown
// (the "Damage" state shows the child "Damage", a red flash over the screen), and hidden again
// when the state is left.

#include "platform/animation/state_behaviour.h"

class Show_state_child : public platform::State_behaviour {
  public:
    void on_state_enter(platform::Animator& animator, const platform::Animation_state& state) override;
    void on_state_leave(platform::Animator& animator, const platform::Animation_state& state) override;
};

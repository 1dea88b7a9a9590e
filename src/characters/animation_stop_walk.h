#pragma once
// A behaviour of the enemy's animation states; entering and leaving its state do nothing.

#include "platform/animation/state_behaviour.h"

class Animation_stop_walk : public platform::State_behaviour {
  public:
    void on_state_enter(platform::Animator&, const platform::Animation_state&) override {}
    void on_state_leave(platform::Animator&, const platform::Animation_state&) override {}
};

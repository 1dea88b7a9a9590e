#pragma once
// The launched figure's flight control. The course objects recognise the figure by it and switch
// its steering.

#include "platform/scene/behaviour.h"

class Player_control : public platform::Behaviour {
  public:
    // Steering allowed; floors clear it, trampolines set it again.
    bool Control_bool = true;
};

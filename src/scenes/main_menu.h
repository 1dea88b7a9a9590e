#pragma once
// The behaviour of the main-menu scene: frees the pointer when the scene starts.

#include "platform/scene/behaviour.h"

class Main_menu : public platform::Behaviour {
  public:
    void on_start() override;
};

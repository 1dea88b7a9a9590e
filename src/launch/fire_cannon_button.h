#pragma once
// The behaviour behind the fire button: hands the press to the scene's cannon.

#include "platform/scene/behaviour.h"

class Fire_cannon_button : public platform::Behaviour {
  public:
    // Fires the scene's cannon; nothing when the scene has none.
    void Fire_cannon();
};

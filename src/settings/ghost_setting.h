#pragma once
// The settings panel's ghost switch: shows whether the ghost of the best run flies (the global
// "Ghost_bool", on when missing) and saves the player's choice.

#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

namespace platform {
class Toggle;
}

class Ghost_setting : public platform::Behaviour {
public:
    platform::Ref<platform::Toggle> Ghost_toggle;

    // Saves the switch; bound to the toggle.
    void Ghost_control(bool _bool);
    void on_enable() override;
};

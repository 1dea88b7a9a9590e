#pragma once
// Offers "Next level" only when the next level is open: whenever its object (the lose canvas,
// the game menu) becomes active, it shows or hides the button by the level's progress. Outside
// a level scene the button is left as it is.

#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

class Next_level_gate : public platform::Behaviour {
public:
    // The "Next level" button's object.
    platform::Ref<platform::Scene_object> Next_level_button;

    void on_enable() override;
};

#pragma once
// Offers "Next level" only when the next level is open: whenever its object (the lose canvas,
// the game menu) becomes active, it shows or hides the button by the level's progress. Outside
// a level scene the button is left as it is.
//
// In a column of buttons a hidden one would leave a hole: the objects of Raise_array (the
// buttons below it) then move up by Gap and those of Shorten_array (the window behind the
// column) lose Gap of height at their bottom edge; showing the button puts them back.

#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

class Next_level_gate : public platform::Behaviour {
public:
    // The "Next level" button's object.
    platform::Ref<platform::Scene_object> Next_level_button;
    std::vector<platform::Ref<platform::Scene_object>> Raise_array;
    std::vector<platform::Ref<platform::Scene_object>> Shorten_array;
    float Gap = 0;  // layout units

    void on_enable() override;

private:
    void close_gap(bool closed);
    bool closed_ = false;
};

#pragma once
// Shows, hides or swaps groups of scene objects from a button.

#include <vector>

#include "platform/scene/behaviour.h"

class On_object_button : public platform::Behaviour {
  public:
    // Absent entries are skipped in both lists.
    std::vector<platform::Ref<platform::Scene_object>> On_and_button_objects;
    std::vector<platform::Ref<platform::Scene_object>> Off_objects;
    // The toggle's state; the first Button_version shows the group.
    bool Active = false;

    // Inverts Active, then shows the group when it is true and hides it when false.
    void Button_version();
    // Shows the group and hides Off_objects; Active is left as it is.
    void On_and_Off();
};

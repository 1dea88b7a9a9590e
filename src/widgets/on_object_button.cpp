/*
 * Switches groups of objects in two ways: a toggle that remembers its state and a one-way swap.
 */
#include "widgets/on_object_button.h"

namespace {

void set_all(const std::vector<platform::Ref<platform::Scene_object>>& objects, bool active) {
    for (const auto& o : objects)
        if (o) o->set_active(active);
}

}  // namespace

void On_object_button::Button_version() {
    Active = !Active;
    set_all(On_and_button_objects, Active);
}

void On_object_button::On_and_Off() {
    set_all(On_and_button_objects, true);
    // Runs second, so an object in both lists ends inactive.
    set_all(Off_objects, false);
}

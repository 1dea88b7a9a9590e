/*
 * Passes both lists through one helper; On_objects must go first for Off_objects to have the last
 * word.
 */
#include "utilities/on_and_off_start.h"

void On_and_off_start::on_start() {
    Active_objects(On_objects, true);
    Active_objects(Off_objects, false);
}

void On_and_off_start::Active_objects(
    const std::vector<platform::Ref<platform::Scene_object>>& objects, bool active) {
    for (const auto& o : objects)
        if (o) o->set_active(active);
}

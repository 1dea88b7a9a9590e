/*
 * Keeps the ghost switch in the settings store as 1 or 0.
 */
#include "settings/ghost_setting.h"

#include "platform/store/settings_store.h"
#include "platform/ui/toggle.h"

void Ghost_setting::Ghost_control(bool _bool) {
    platform::settings().set_int("Ghost_bool", _bool ? 1 : 0);
    platform::settings().save();
}

// Sets the toggle without notifying, so showing the stored value does not trigger another save.
void Ghost_setting::on_enable() {
    if (Ghost_toggle) Ghost_toggle->set_is_on_without_notify(platform::settings().get_int("Ghost_bool", 1) == 1);
}

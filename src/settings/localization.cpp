/*
 * On start the selected locale's exact display text decides whether the dropdown moves; afterwards
 * a dropdown choice goes straight to the package as an index.
 */
#include "settings/localization.h"

#include "platform/localization/locales.h"
#include "platform/ui/dropdown.h"

void Localization::on_start() {
    const platform::Locale* selected =
        engine().subsystem<platform::Localization_settings>().selected_locale();
    if (selected && selected->display_text() == "Russian (ru)" && Dropdown_script)
        Dropdown_script->set_value(1);
}

void Localization::Change_localization(int _index) {
    engine().subsystem<platform::Localization_settings>().select(_index);
}

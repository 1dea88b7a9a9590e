/*
 * Fills the label once at the start with a fixed prefix and the version string.
 */
#include "widgets/version_manager.h"

#include "platform/app/app_version.h"

void Version_manager::on_start() {
    if (Version_text)
        Version_text->text = "Версия: V" + engine().subsystem<platform::App_version>().version();
}

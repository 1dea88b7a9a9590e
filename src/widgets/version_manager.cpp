/*
 * Composes the version label at start, then again when the format text differs from the one last
 * shown.
 */
#include "widgets/version_manager.h"

#include "platform/app/app_version.h"

void Version_manager::on_start() {
    Show();
}

void Version_manager::update() {
    if (Version_format_text && Version_format_text->text != Shown_format) Show();
}

void Version_manager::Show() {
    Shown_format = Version_format_text ? Version_format_text->text : std::string("Версия: V{0}");
    if (!Version_text) return;
    std::string label = Shown_format;
    const std::string version = engine().subsystem<platform::App_version>().version();
    const std::size_t at = label.find("{0}");
    // With no placeholder the version is appended; otherwise the first placeholder, 3 characters
    // long, is replaced.
    if (at == std::string::npos)
        label += version;
    else
        label.replace(at, 3, version);
    Version_text->text = label;
}

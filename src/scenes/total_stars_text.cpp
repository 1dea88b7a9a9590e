/*
 * Asks Level_progress for the star total on each enable and writes it as plain digits.
 */
#include "scenes/total_stars_text.h"

#include <string>

#include "core/level_progress.h"
#include "platform/ui/ui_text.h"

void Total_stars_text::on_enable() {
    if (!Stars_text) Stars_text.reset(get_component<platform::Ui_text>());
    if (!Stars_text) return;
    Stars_text->text = std::to_string(Level_progress::Total_stars(Levels));
}

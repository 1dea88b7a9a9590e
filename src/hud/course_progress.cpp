/*
 * Copies the results panel's distance share into the bar each frame, zero without a panel.
 */
#include "hud/course_progress.h"

#include "hud/end_game_ui.h"
#include "platform/ui/ui_image.h"

void Course_progress::update() {
    if (!Fill_image) return;
    const End_game_UI* panel = End_game_UI::Instance();
    Fill_image->set_fill_amount(panel ? panel->Distance_value : 0.0f);
}

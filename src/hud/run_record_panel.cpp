/*
 * Waits, frame by frame, until the results panel has finished its tally and the level's record has
 * been written, then fills the strip once. Shown_bool ends the polling after that.
 */
#include "hud/run_record_panel.h"

#include <string>

#include "core/level_record.h"
#include "hud/end_game_ui.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/ui_text.h"

namespace {
const platform::Color k_lit{1.0f, 0.84f, 0.31f, 1.0f};
const platform::Color k_unlit{0.32f, 0.34f, 0.4f, 1.0f};
}  // namespace

void Run_record_panel::update() {
    if (Shown_bool) return;
    End_game_UI* panel = End_game_UI::Instance();
    Level_record* record = Level_record::Instance();
    if (!panel || !record || !panel->Find_out_tally_done() || !record->Find_out_recorded())
        return;
    Show();
}

void Run_record_panel::Show() {
    Shown_bool = true;
    const Level_record_outcome& outcome = Level_record::Instance()->Find_out_outcome();
    for (auto& shown : Shown_array)
        if (shown) shown->set_active(true);
    const std::int32_t bits[] = {Level_progress::Star_win, Level_progress::Star_total,
                                 Level_progress::Star_super_win};
    // Stars pair with bits by position; a shorter list is fine, and texts past the third keep
    // their colour.
    for (std::size_t i = 0; i < Star_array.size() && i < std::size(bits); ++i)
        if (Star_array[i]) Star_array[i]->color = (outcome.Level_stars & bits[i]) ? k_lit : k_unlit;
    // With both earlier bests at zero there was nothing to beat, so a first run hides the label
    // even if the outcome flags a new best.
    const bool played_before = outcome.Previous_best_total > 0 || outcome.Previous_best_distance > 0;
    if (New_best)
        New_best->set_active(played_before &&
                             (outcome.New_best_total || outcome.New_best_distance));
    if (Best) Best->set_active(true);
    if (Best_text) Best_text->text = std::to_string(outcome.Best_total);
}

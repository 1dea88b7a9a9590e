/*
 * Repaints a level's card from its progress at each activation; a change made while the card stays
 * active shows only at the next one.
 */
#include "scenes/level_card.h"

#include <string>

#include "core/level_progress.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/ui_text.h"

namespace {
const platform::Color k_lit{1.0f, 0.84f, 0.31f, 1.0f};
const platform::Color k_unlit{0.32f, 0.34f, 0.4f, 1.0f};
}  // namespace

void Level_card::on_enable() {
    const bool open = Level_progress::Is_open(Index_lvl);
    if (Lock) Lock->set_active(!open);
    for (auto& shown : Open_array)
        if (shown) shown->set_active(open);
    const std::int32_t bits = Level_progress::Star_bits(Index_lvl);
    // The order ties texts to stars: Star_array[0] win, [1] total, [2] super win. With only the
    // super-win bit set, just the third lights.
    const std::int32_t star_bits[] = {Level_progress::Star_win, Level_progress::Star_total,
                                      Level_progress::Star_super_win};
    for (std::size_t i = 0; i < Star_array.size() && i < std::size(star_bits); ++i)
        if (Star_array[i]) Star_array[i]->color = (bits & star_bits[i]) ? k_lit : k_unlit;
    if (Best_text) Best_text->text = std::to_string(Level_progress::Best_total(Index_lvl));
}

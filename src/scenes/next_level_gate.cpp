#include "scenes/next_level_gate.h"

#include "core/game_administrator.h"
#include "core/level_progress.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/rect_transform.h"

using platform::Rect_transform;
using platform::Vec2;

void Next_level_gate::on_enable() {
    Game_administrator* game = Game_administrator::Instance();
    if (!game || !Next_level_button) return;
    // The build lists the levels in their numbers' order, so the next scene is level n + 1.
    const bool open = Level_progress::Is_open(game->Find_out_Index_lvl() + 1);
    Next_level_button->set_active(open);
    close_gap(!open);
}

void Next_level_gate::close_gap(bool closed) {
    if (closed == closed_ || Gap == 0) return;
    closed_ = closed;
    const float step = closed ? Gap : -Gap;
    for (auto& o : Raise_array)
        if (Rect_transform* r = o ? o->get_component<Rect_transform>() : nullptr)
            r->set_anchored_position(r->anchored_position() + Vec2{0, step});
    // Shorter by the gap with the top edge kept: the pivot's share of the loss is taken back.
    for (auto& o : Shorten_array)
        if (Rect_transform* r = o ? o->get_component<Rect_transform>() : nullptr) {
            r->set_size_delta(r->size_delta() - Vec2{0, step});
            r->set_anchored_position(r->anchored_position() + Vec2{0, step * (1 - r->pivot().y)});
        }
}

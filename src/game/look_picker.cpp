/*
 * Polls the stepper and turns its picture index into a look. on_start() moves the stepper to the
 * worn look, update() calls Show() when the index has moved, and Show() lets the answer of
 * Figure_looks::Wear() drive the lock, the worn mark and the picture's tint.
 */
#include "game/look_picker.h"

#include <algorithm>
#include <string>

#include "core/figure_looks.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "widgets/change_visual_image_ui.h"

void Look_picker::on_start() {
    if (!Stepper) return;
    // Starts on the worn look.
    const int worn = Figure_looks::Worn();
    Stepper->Nomer_sprite = worn + 1;
    if (Stepper->Image_UI && Stepper->Nomer_sprite < static_cast<int>(Stepper->Sprite_lvl.size()))
        Stepper->Image_UI->sprite = Stepper->Sprite_lvl[static_cast<size_t>(Stepper->Nomer_sprite)];
    Show(worn);
}

void Look_picker::update() {
    if (!Stepper) return;
    // Index 0, the spare picture, would give -1 and is clamped to look 0.
    const int look = std::clamp(Stepper->Nomer_sprite - 1, 0,
                                static_cast<int>(Figure_looks::All().size()) - 1);
    if (look != shown_) Show(look);
}

void Look_picker::Show(int look) {
    // Recorded for a locked look too, so update() does not ask to wear it again on each frame.
    shown_ = look;
    const bool open = Figure_looks::Wear(look);
    if (Lock) Lock->set_active(!open);
    if (Needed_text)
        Needed_text->text =
            std::to_string(Figure_looks::All()[static_cast<size_t>(look)].stars_needed);
    if (Worn) Worn->set_active(open);
    if (Stepper && Stepper->Image_UI)
        Stepper->Image_UI->color = open ? platform::Color{1, 1, 1, 1}
                                        : platform::Color{0.35f, 0.35f, 0.4f, 1};
    for (size_t i = 0; i < Name_array.size(); ++i)
        if (Name_array[i]) Name_array[i]->set_active(static_cast<int>(i) == look);
}

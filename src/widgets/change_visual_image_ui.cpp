#include "widgets/change_visual_image_ui.h"

void Change_visual_image_ui::Up() {
    if (Nomer_sprite >= static_cast<int>(Sprite_lvl.size()) - 1) return;
    Nomer_sprite += 1;
    Show();
}

void Change_visual_image_ui::Down() {
    if (Nomer_sprite - 1 < 1) return;
    Nomer_sprite -= 1;
    Show();
}

void Change_visual_image_ui::Show() {
    // A starting index set outside the list in the scene shows nothing until it steps back in.
    if (Nomer_sprite < 0 || Nomer_sprite >= static_cast<int>(Sprite_lvl.size())) return;
    const std::string& sprite = Sprite_lvl[static_cast<size_t>(Nomer_sprite)];
    if (Image_UI) Image_UI->sprite = sprite;
    if (!Sprite_obj.empty()) Sprite_obj = sprite;
}

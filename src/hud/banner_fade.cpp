/*
 * Records the graphics' colours on enabling, holds, then lowers their alpha until the object is
 * deactivated; disabling restores full alpha, so the next enabling does not record faded colours.
 */
#include "hud/banner_fade.h"

#include <algorithm>

#include "hud/interface_administrator.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/graphic.h"

void Banner_fade::on_enable() {
    own_colors_.clear();
    for (platform::Graphic* g : object().get_components_in_children<platform::Graphic>(true))
        own_colors_.emplace_back(platform::Ref<platform::Graphic>(g), g->color);
    start_routine(Fade());
}

void Banner_fade::on_disable() {
    Set_alpha_share(1);
}

void Banner_fade::update() {
    if (Interface_administrator* ui = Interface_administrator::Instance(); ui && ui->End_bool)
        object().set_active(false);
}

platform::Routine Banner_fade::Fade() {
    co_await platform::Wait_seconds{Show_time};
    // With the default of 0.4, 0.1 seconds in gives share 0.75; a Fade_time of zero skips the loop
    // and its division.
    for (float faded = 0; faded < Fade_time; faded += frame_time()) {
        Set_alpha_share(1 - faded / Fade_time);
        co_await platform::Next_frame{};
    }
    object().set_active(false);
}

void Banner_fade::Set_alpha_share(float share) {
    share = std::clamp(share, 0.0f, 1.0f);
    for (auto& [graphic, own] : own_colors_)
        if (graphic) {
            // Scales the recorded alpha, not the current one, so the steps do not compound.
            platform::Color c = own;
            c.a = own.a * share;
            graphic->color = c;
        }
}

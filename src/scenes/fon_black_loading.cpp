/*
 * Runs the fade as a small state machine over End, Black_up and Color_alpha. Start_loading stores
 * a target and turns the fade towards black, fixed_update moves the opacity, and reaching black
 * calls Load. End stops the steps, so a new request or a refused load has to clear it to get the
 * fade moving again.
 */
#include "scenes/fon_black_loading.h"

#include "hud/interface_administrator.h"
#include "platform/app/application.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/ui_image.h"
#include "scenes/scene_hand_off.h"

void Fon_black_loading::Start_loading(std::int32_t _number_scene) {
    Id_number_load_scene = _number_scene;
    End = false;
    Black_up = true;
}

void Fon_black_loading::Start_loading(const std::string& _name_scene) {
    Id_name_load_scene = _name_scene;
    End = false;
    Black_up = true;
}

void Fon_black_loading::Exit_game() {
    engine().subsystem<platform::Application>().quit();
}

void Fon_black_loading::fixed_update() {
    if (End) return;
    // At speed 1 and a fixed step of 0.02 s, each call moves the opacity by 0.02, so a full fade
    // takes about 50 steps.
    const float step = Speed_blackout * engine().time().fixed_step;
    if (Black_up) {
        Color_alpha += step;
        if (Color_alpha >= 1) {
            // Set before Load, because Load clears End again when the request is refused; in the
            // other order the lightening would never run.
            End = true;
            Load();
        }
    } else {
        Color_alpha -= step;
        if (Color_alpha <= 0) End = true;
    }
    if (Image_fon_black) Image_fon_black->color = platform::Color{0, 0, 0, Color_alpha};
}

void Fon_black_loading::update() {
    // A darkening is left alone, since cutting it short would drop the requested load.
    if (End || Black_up) return;
    const Interface_administrator* ui = Interface_administrator::Instance();
    if (!ui || !ui->Game_menu_bool) return;
    Color_alpha = 0;
    End = true;
    if (Image_fon_black) Image_fon_black->color = platform::Color{0, 0, 0, 0};
}

bool Fon_black_loading::Name_is_blank() const {
    return Id_name_load_scene.empty() || Id_name_load_scene == " ";
}

void Fon_black_loading::Load() {
    // A single space is turned into empty text here because the hand-off tests for empty text and
    // would take " " as a scene name.
    const std::string name = Name_is_blank() ? std::string() : Id_name_load_scene;
    bool requested = false;
    if (Type == Type_level_loading::Progressbar) {
        requested = scene_hand_off::to_loading_scene(engine(), Id_number_load_scene, name);
    } else if (!name.empty()) {
        requested = scene_hand_off::load_now(engine(), 0, name);
    } else {
        auto& scenes = engine().subsystem<platform::Scene_manager>();
        int index = Id_number_load_scene;
        if (index >= scenes.scene_count_in_build()) index = scenes.loaded_scene_count() - 1;
        requested = scenes.load_scene(index);
    }
    // A refused load (logged by the scene manager) must not leave the screen black for good.
    if (!requested) {
        Black_up = false;
        End = false;
    }
}

/*
 * Turns key presses, button calls and the app's pause signal into changes of the menu and of the
 * scene. Whether the menu is shown is read from Interface_administrator and changed through
 * Set_menu_shown, so no copy of that state is kept here. Scene changes by name or index go to the
 * fade found by Fade, while Restart_scene asks the scene manager directly.
 */
#include "scenes/game_menu.h"

#include "hud/interface_administrator.h"
#include "platform/app/application.h"
#include "platform/base/log.h"
#include "platform/input/cursor.h"
#include "platform/input/input.h"
#include "platform/scene/scene_manager.h"
#include "scenes/fon_black_loading.h"

namespace {

// The scene's fade; a scene with a game menu must have one (logged when it has not).
Fon_black_loading* Fade() {
    Fon_black_loading* fade = Fon_black_loading::Instance();
    if (!fade)
        platform::log_warning(
            "game menu: the scene has no active Fon_black_loading, so it cannot change the scene");
    return fade;
}

// Without an interface the request is dropped silently.
void Set_menu_shown(bool shown) {
    if (Interface_administrator* ui = Interface_administrator::Instance())
        ui->Game_menu_active(shown);
}

}  // namespace

void GameMenu::on_start() {
    engine().subsystem<platform::Application>().pause_changed.add(this,
                                                                  &GameMenu::Application_pause);
}

void GameMenu::Application_pause(bool paused) {
    // Coming back to the foreground changes nothing, so the menu stays up until it is closed.
    if (!paused) return;
    Interface_administrator* ui = Interface_administrator::Instance();
    if (!ui || ui->Game_menu_bool || ui->End_bool) return;
    Set_menu_shown(true);
    if (Cursor_active) platform::set_cursor_lock_mode(platform::Cursor_lock_mode::none);
}

void GameMenu::update() {
    if (engine().subsystem<platform::Input>().get_key_down(Exit_key)) Enter_button();
}

void GameMenu::Enter_button() {
    Interface_administrator* ui = Interface_administrator::Instance();
    if (ui && ui->Game_menu_bool) {
        bool closed_panel = false;
        for (auto& panel : Bookmark) {
            if (panel && panel->active_self()) {
                panel->set_active(false);
                closed_panel = true;
            }
        }
        // The press is used up by the panels: with two of them open, the first press closes both
        // and the second hides the menu.
        if (closed_panel) return;
        Hide_menu();
        if (Cursor_active) platform::set_cursor_lock_mode(platform::Cursor_lock_mode::locked);
        Hidden_event.invoke();
    } else {
        Set_menu_shown(true);
        if (Cursor_active) platform::set_cursor_lock_mode(platform::Cursor_lock_mode::none);
        Shown_event.invoke();
    }
}

// Leaves the pointer lock to the caller: Continue and the toggle lock it again, while the calls
// that change the scene leave it as it was.
void GameMenu::Hide_menu() {
    Set_menu_shown(false);
}

void GameMenu::Continue() {
    Hide_menu();
    if (Cursor_active) platform::set_cursor_lock_mode(platform::Cursor_lock_mode::locked);
}

void GameMenu::Restart_scene() {
    auto& scenes = engine().subsystem<platform::Scene_manager>();
    scenes.load_scene(scenes.active_scene_build_index());
    // The scene is replaced at the end of the frame, so this object still exists here and can be
    // switched off for the rest of it.
    object().set_active(false);
}

void GameMenu::Load_main_menu() {
    if (Fon_black_loading* fade = Fade()) fade->Start_loading(Scene_main_menu);
    // Runs with or without a fade; without one, the menu closes and the scene stays.
    Hide_menu();
}

void GameMenu::Load_scene() {
    Load_scene(Load_scene_name);
}

void GameMenu::Load_scene(std::int32_t _id_scene) {
    if (Fon_black_loading* fade = Fade()) fade->Start_loading(_id_scene);
    Hide_menu();
}

void GameMenu::Load_scene(const std::string& _name_scene) {
    if (Fon_black_loading* fade = Fade()) fade->Start_loading(_name_scene);
    Hide_menu();
}

void GameMenu::Next_scene() {
    auto& scenes = engine().subsystem<platform::Scene_manager>();
    const int next = scenes.active_scene_build_index() + 1;
    // With 5 scenes in the build the last index is 4: from scene 3 the fade goes to 4, while from
    // scene 4 the next would be 5, so index 0 is taken instead.
    if (next < scenes.scene_count_in_build()) {
        if (Fon_black_loading* fade = Fade()) fade->Start_loading(next);
        return;
    }
    platform::log_info("Сцены закончились, возвращаемся в главное меню.");
    // The typed zero selects the overload that takes a build index.
    Load_scene(std::int32_t{0});
}

void GameMenu::Exit_game() {
    engine().subsystem<platform::Application>().quit();
}

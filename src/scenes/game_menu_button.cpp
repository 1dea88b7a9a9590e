/*
 * Forwards each press to the current GameMenu, looked up again on every call, so no reference is
 * held between presses. Without a menu, Menu returns null and the press is dropped.
 */
#include "scenes/game_menu_button.h"

#include "platform/base/log.h"
#include "scenes/game_menu.h"

namespace {

GameMenu* Menu() {
    GameMenu* menu = GameMenu::Instance();
    if (!menu) platform::log_warning("game menu button: the scene has no active GameMenu");
    return menu;
}

}  // namespace

void Game_menu_button::Restart_scene() {
    if (GameMenu* menu = Menu()) menu->Restart_scene();
}

void Game_menu_button::Next_scene() {
    if (GameMenu* menu = Menu()) menu->Next_scene();
}

void Game_menu_button::Load_main_menu() {
    if (GameMenu* menu = Menu()) menu->Load_main_menu();
}

void Game_menu_button::Load_scene() {
    if (GameMenu* menu = Menu()) menu->Load_scene();
}

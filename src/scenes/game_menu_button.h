#pragma once
// The game menu's operations for buttons outside the menu (the end canvases): each hands the
// press to the scene's GameMenu, so that a template's button needs no path out of its copy.

#include <cstdint>

#include "platform/scene/behaviour.h"

class Game_menu_button : public platform::Behaviour {
  public:
    // GameMenu's Restart_scene, Next_scene, Load_main_menu and Load_scene (the level list); each
    // does nothing, with a warning, in a scene without a game menu.
    void Restart_scene();
    void Next_scene();
    void Load_main_menu();
    void Load_scene();
};

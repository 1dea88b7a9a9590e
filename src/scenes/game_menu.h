#pragma once
// The game menu of a level: continue, restart, main menu, a given scene, the next scene of the
// build, quit. Whether it is shown lives in the in-game interface; scene changes other than
// the restart go through the scene's fade. Pressing Exit_key toggles it.

#include <cstdint>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "platform/scene/callback_list.h"
#include "platform/input/key_code.h"

class GameMenu : public Singleton<GameMenu> {
  public:
    // The scene that Load_main_menu fades to.
    std::string Scene_main_menu = "Main_menu";
    // The scene that the argument-less Load_scene fades to.
    std::string Load_scene_name = "Menu";
    // Toggles the menu (closing open tab panels first) when it goes down.
    platform::Key_code Exit_key = platform::Key_code::Escape;
    // The menu's tab panels, closed by the toggle before the menu itself.
    std::vector<platform::Ref<platform::Scene_object>> Bookmark;
    // Showing the menu frees the pointer and hiding it locks it again.
    bool Cursor_active = false;
    // Raised when Exit_key shows the menu and when it hides it; the scene binds the pause to
    // them, as it binds it to the menu's open and continue buttons.
    platform::Event Shown_event;
    platform::Event Hidden_event;

    // Hides the menu; locks the pointer when Cursor_active.
    void Continue();
    // Reloads the active scene at once, without a fade, and deactivates the menu's object.
    void Restart_scene();
    // Fades to Scene_main_menu and hides the menu.
    void Load_main_menu();
    // Fades to Load_scene_name, to a build index or to a named scene, and hides the menu.
    void Load_scene();
    void Load_scene(std::int32_t _id_scene);
    void Load_scene(const std::string& _name_scene);
    // Fades to the next scene of the build, keeping the menu shown; after the last one, logs
    // and fades to build index 0 with the menu hidden.
    void Next_scene();
    // Quits the application.
    void Exit_game();

    void update() override;
    // Hears the app leaving the foreground.
    void on_start() override;

  private:
    // Closes the open tab panels; when none was open, toggles the menu.
    void Enter_button();
    void Hide_menu();
    // The app went to the background: the menu is shown (unless the level has ended), so that
    // the player comes back to it.
    void Application_pause(bool paused);
};

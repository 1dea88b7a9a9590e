#pragma once
// The black fade of a scene: it starts black and lightens to clear; asked to change the scene,
// it darkens to black and then loads the target, at once or through the loading scene. It
// advances per physics step, so it stands still while the time scale is 0.

#include <cstdint>
#include <string>

#include "core/singleton.h"

namespace platform {
class Ui_image;
}

class Fon_black_loading : public Singleton<Fon_black_loading> {
  public:
    enum class Type_level_loading : std::int32_t { Instant = 0, Progressbar = 1 };

    Type_level_loading Type = Type_level_loading::Instant;
    // Opacity change per second of game time (1: a full fade takes a second).
    float Speed_blackout = 1;
    // The full-screen image that darkens and lightens.
    platform::Ref<platform::Ui_image> Image_fon_black;
    std::int32_t Id_number_load_scene = 0;
    // The target's name; blank (empty or " ") means the target is Id_number_load_scene.
    std::string Id_name_load_scene;
    // The current fade has reached its end.
    bool End = false;
    // True darkens, false lightens.
    bool Black_up = false;
    // Current opacity of the image; not clamped, so the last step leaves it just beyond 0 or 1.
    float Color_alpha = 1;

    // Darkens from the current opacity, then loads build index `_number_scene`; a name given
    // earlier still wins when it is not blank.
    void Start_loading(std::int32_t _number_scene);
    // Darkens from the current opacity, then loads the scene named `_name_scene`.
    void Start_loading(const std::string& _name_scene);
    // Quits the application (for a button).
    void Exit_game();

    void fixed_update() override;
    // A lightening still running when the game menu is shown ends at once: the menu pauses the
    // physics steps, which would leave it half dark over the menu.
    void update() override;

  private:
    void Load();
    bool Name_is_blank() const;
};

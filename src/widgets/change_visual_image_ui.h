#pragma once
// Steps through a list of pictures with up and down buttons, without wrapping.

#include <string>
#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/ui/ui_image.h"

class Change_visual_image_ui : public platform::Behaviour {
  public:
    // Sprite names.
    std::vector<std::string> Sprite_lvl;
    // The picture shown.
    int Nomer_sprite = 0;
    // Where the picture is shown; absent shows nothing.
    platform::Ref<platform::Ui_image> Image_UI;
    // When set (not empty), follows the picture shown.
    std::string Sprite_obj;

    // The next picture; nothing at the last.
    void Up();
    // The previous picture; never below index 1 (index 0 is seen only as a starting index).
    void Down();

  private:
    void Show();
};

#pragma once
// The looks picker of the main menu: its picture stepper (Change_visual_image_ui) pages through
// the figure's looks; the look shown is worn at once when the stars open it, and shows its lock
// and the stars it needs when they do not. The stepper's list starts with a spare first picture,
// since the stepper never steps back to index 0: index i + 1 shows look i.

#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

namespace platform {
class Ui_text;
}
class Change_visual_image_ui;

class Look_picker : public platform::Behaviour {
public:
    platform::Ref<Change_visual_image_ui> Stepper;
    // Shown while the look on show is locked; Needed_text says how many stars open it.
    platform::Ref<platform::Scene_object> Lock;
    platform::Ref<platform::Ui_text> Needed_text;
    // Shown while the look on show is the one worn.
    platform::Ref<platform::Scene_object> Worn;
    // One name object per look, in order; the one on show is shown.
    std::vector<platform::Ref<platform::Scene_object>> Name_array;

    void on_start() override;
    void update() override;

private:
    void Show(int look);
    int shown_ = -1;
};

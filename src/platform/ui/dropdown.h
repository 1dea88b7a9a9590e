#pragma once
// A list of options with one chosen by index. A click on the dropdown opens its list on top of
// its canvas, one row per option under the dropdown; a click on a row chooses that option and
// closes the list, a click anywhere else closes it. A change of the chosen index raises
// `on_value_changed` with the new index, whether code or the player made it; choosing the
// index already chosen raises nothing. The caption text shows the chosen option.

#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/value_event.h"

namespace platform {

class Scene_object;
class Ui_text;

class Dropdown : public Component {
  public:
    Value_event<int> on_value_changed;
    // A dropdown that is not interactable ignores clicks (code may still set it).
    bool interactable = true;
    // Shows the chosen option's text; may be absent.
    Ref<Ui_text> caption_text;
    // Height of one row of the open list, in canvas units; 30 on construction.
    float item_height = 30;
    // Text size of the rows; 14 on construction.
    float item_font_size = 14;

    // The option texts, in order; none on construction.
    const std::vector<std::string>& options() const { return options_; }
    // Replaces the options; the chosen index is held within them without raising the event.
    void set_options(std::vector<std::string> options);

    // The chosen index, from 0; 0 on construction and whenever there are no options.
    int value() const { return value_; }
    // Holds `index` within the options; raises on_value_changed when the index changes.
    // Without options nothing changes.
    void set_value(int index);
    // The same without raising the event (the scene loader's path).
    void set_value_without_notify(int index);

    // The list's state; showing makes its rows as objects on the dropdown's root canvas.
    bool is_expanded() const;
    void show();
    void hide();
    // Opens a closed list and closes an open one, as a click does; nothing when not interactable.
    void click();

    void on_create() override;
    void on_disable() override { hide(); }
    void on_pointer_click(const Pointer_event&) override { click(); }

  private:
    friend class Dropdown_row;
    void set(int index, bool notify);
    void show_caption();
    void choose(int index);

    std::vector<std::string> options_;
    int value_ = 0;
    Ref<Scene_object> list_;
    Ref<Scene_object> blocker_;
};

}  // namespace platform

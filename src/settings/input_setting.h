#pragma once
// One row of the key-binding list: a button whose caption names the key bound to one action.
// Clicking it waits for the next key (caption "???", or the player's "Press a key"); that key
// becomes the binding, is shown and stored under the row's own settings key. Keys are shown by
// the captions a player reads ("Left click") where Key_captions has one. Escape, or a finger on a touch screen, cancels the
// wait. The settings panel's reset
// brings back the row's default key.

#include <string>

#include "platform/input/key_code.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

namespace platform {
class Ui_text;
}
class Setting_menu;

class Input_setting : public platform::Behaviour {
  public:
    platform::Ref<platform::Ui_text> Button_text;
    // Texts in the player's language, not drawn: a child named by a key's stable name ("Mouse0")
    // holds its caption, the child "Wait" the prompt while waiting; may be absent.
    platform::Ref<platform::Scene_object> Key_captions;
    // The settings key of this row's binding; one distinct key per row.
    std::string Save_key_name;
    platform::Key_code Default_key_code = platform::Key_code::None;
    // The current binding.
    platform::Key_code Active_key_code = platform::Key_code::None;
    // The running wait, or empty while the row is not waiting.
    platform::Routine_handle Coroutine;

    // Starts waiting for a key; nothing while a wait runs. Bound to the row's button.
    void ButtonSetKey();

    void on_enable() override;
    void on_disable() override;
    void on_start() override;
    // Follows a change of the captions' language.
    void update() override;

  private:
    // Shows and activates the stored binding, or the default one when none is stored.
    void Load_key();
    // Back to the default binding, stored (flushed with the store's next save) and shown.
    void Reset_button();
    platform::Routine Wait();
    void Show(std::string_view caption);
    // Shows a key by its caption, or by its stable name without one.
    void Show_key(platform::Key_code code);
    // The text of Key_captions' child of this name, or null.
    const platform::Ui_text* Caption(std::string_view name) const;

    // The panel whose reset list this row is on, so that disabling leaves that same list.
    platform::Ref<Setting_menu> Subscribed_menu;
};

#include "settings/input_setting.h"

#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/store/settings_store.h"
#include "platform/ui/ui_text.h"
#include "settings/setting_menu.h"

using platform::Key_code;

void Input_setting::on_enable() {
    if (Setting_menu* menu = engine().find_active<Setting_menu>()) {
        menu->Reset_d.add(this, &Input_setting::Reset_button);
        Subscribed_menu.reset(menu);
    }
}

void Input_setting::on_disable() {
    if (Setting_menu* menu = Subscribed_menu.get())
        menu->Reset_d.remove(this, &Input_setting::Reset_button);
    Subscribed_menu.reset();
    // A wait cut short by deactivation ends as Escape would, so the row is usable again.
    if (Coroutine) {
        stop_routine(Coroutine);
        Coroutine = {};
        Load_key();
    }
}

void Input_setting::on_start() {
    Load_key();
}

void Input_setting::Show(std::string_view caption) {
    if (Button_text) Button_text->text = std::string(caption);
}

const platform::Ui_text* Input_setting::Caption(std::string_view name) const {
    if (!Key_captions) return nullptr;
    const platform::Transform* child = Key_captions->transform().find(name);
    return child ? child->object().get_component<platform::Ui_text>() : nullptr;
}

void Input_setting::Show_key(Key_code code) {
    const std::string_view name = platform::to_string(code);
    const platform::Ui_text* caption = Caption(name);
    Show(caption && !caption->text.empty() ? std::string_view(caption->text) : name);
}

void Input_setting::update() {
    if (!Button_text || (Coroutine && routine_running(Coroutine))) return;
    const platform::Ui_text* caption = Caption(platform::to_string(Active_key_code));
    if (caption && !caption->text.empty() && caption->text != Button_text->text)
        Show(caption->text);
}

void Input_setting::Load_key() {
    platform::Settings_store& store = platform::settings();
    if (!store.has_key(Save_key_name)) {
        Reset_button();
        return;
    }
    const std::string stored = store.get_string(Save_key_name);
    if (auto code = platform::parse_key_code(stored)) {
        Active_key_code = *code;
        Show_key(*code);
        return;
    }
    // Not a key's name (an edited or foreign store): the default stands in, and the stored
    // text is left for the player to replace.
    platform::log_warning("key binding '" + Save_key_name + "': stored text '" + stored +
                          "' names no key; using " +
                          std::string(platform::to_string(Default_key_code)));
    Active_key_code = Default_key_code;
    Show_key(Default_key_code);
}

void Input_setting::Reset_button() {
    Active_key_code = Default_key_code;
    platform::settings().set_string(Save_key_name, platform::to_string(Active_key_code));
    Show_key(Active_key_code);
}

void Input_setting::ButtonSetKey() {
    if (Coroutine && routine_running(Coroutine)) return;
    const platform::Ui_text* prompt = Caption("Wait");
    Show(prompt && !prompt->text.empty() ? std::string_view(prompt->text) : "???");
    Coroutine = start_routine(Wait());
}

platform::Routine Input_setting::Wait() {
    // A key that went down in the frame of the click is not taken.
    co_await platform::Next_frame{};
    auto& input = engine().subsystem<platform::Input>();
    auto finger_down = [&] {
        for (const platform::Touch& t : input.touches())
            if (t.phase == platform::Touch::Phase::began) return true;
        return false;
    };
    for (;;) {
        // A finger has no key to give: on a touch screen a tap ends the wait as Escape does.
        if (input.get_key_down(Key_code::Escape) || finger_down()) {
            Coroutine = {};
            Load_key();
            co_return;
        }
        bool taken = false;
        // Every key that went down in this frame is taken in turn, the highest value last.
        for (const platform::Key_code_name& key : platform::k_key_codes) {
            if (!input.get_key_down(key.code)) continue;
            Active_key_code = key.code;
            Show_key(key.code);
            platform::settings().set_string(Save_key_name, key.name);
            if (Setting_menu* menu = engine().find_active<Setting_menu>())
                menu->Input_key_control();
            taken = true;
            Coroutine = {};
        }
        if (taken) co_return;
        co_await platform::Next_frame{};
    }
}

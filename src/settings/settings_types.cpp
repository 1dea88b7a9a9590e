/*
 * Pairs name strings with member pointers of the settings behaviours, so that scene data can fill
 * their fields and bind widget events to their methods by name. The strings are separate from the
 * C++ names: renaming a member leaves its string alone, while changing a string cuts off scenes
 * that still use the old one. Callback lists and running waits are not registered, because code
 * joins or creates them at run time.
 */
#include "settings/ghost_setting.h"
#include "settings/settings_types.h"

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_types.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_text.h"
#include "settings/input_setting.h"
#include "settings/localization.h"
#include "settings/setting_menu.h"
#include "settings/sound_control.h"

void register_settings_types(platform::Type_registry& registry) {
    // The numbers repeat the enumerator values in sound_control.h, so both places have to change
    // together: Effect is 1 in each.
    registry.add_enum<Type_sound>({{"Music", 0}, {"Effect", 1}}, "Type_sound");
    registry.add_enum<Type_gameObject>({{"Destroy", 0}, {"No_destroy", 1}}, "Type_gameObject");

    using M = Setting_menu;
    // Reset_d and the other callback lists are left out; listeners add themselves in code, as
    // Input_setting does in on_enable. Input_key_control is also called directly by Input_setting
    // once a key is taken.
    registry.add<M>("Setting_menu")
        .field("Effect_sound_slider", &M::Effect_sound_slider)
        .field("Music_slider", &M::Music_slider)
        .field("Alert_toggle", &M::Alert_toggle)
        .field("Vibration_toggle", &M::Vibration_toggle)
        .field("Language_option", &M::Language_option)
        .method("Sound_effect_control", &M::Sound_effect_control)
        .method("Sound_music_control", &M::Sound_music_control)
        .method("Alert_control", &M::Alert_control)
        .method("Vibration_control", &M::Vibration_control)
        .method("Language_control", &M::Language_control)
        .method("Input_key_control", &M::Input_key_control)
        .method("Reset_setting", &M::Reset_setting)
        .method("Clear_save", &M::Clear_save);

    registry.add<Ghost_setting>("Ghost_setting")
        .field("Ghost_toggle", &Ghost_setting::Ghost_toggle)
        .method("Ghost_control", &Ghost_setting::Ghost_control);

    registry.add<Localization>("Localization")
        .field("Dropdown_script", &Localization::Dropdown_script)
        .method("Change_localization", &Localization::Change_localization);

    using S = Sound_control;
    // The entries of Sound_array are described by the Field_codec for Sound_class in
    // sound_control.h, so a new entry field is added there and not in this chain.
    registry.add<S>("Sound_control")
        .field("Type", &S::Type)
        .field("Type_gameObject_enum", &S::Type_gameObject_enum)
        .field("Audioo", &S::Audioo)
        .field("Sound_enable", &S::Sound_enable)
        .field("Sound_enable_bool", &S::Sound_enable_bool)
        .field("Sound_disable", &S::Sound_disable)
        .field("Sound_disable_bool", &S::Sound_disable_bool)
        .field("Sound_OnPointerEnter", &S::Sound_OnPointerEnter)
        .field("Sound_OnPointerEnter_bool", &S::Sound_OnPointerEnter_bool)
        .field("Sound_OnPointerDown", &S::Sound_OnPointerDown)
        .field("Sound_OnPointerDown_bool", &S::Sound_OnPointerDown_bool)
        .field("Sound_OnPointerUp", &S::Sound_OnPointerUp)
        .field("Sound_OnPointerUp_bool", &S::Sound_OnPointerUp_bool)
        .field("Sound_click", &S::Sound_click)
        .field("Sound_click_bool", &S::Sound_click_bool)
        .field("Sound_array", &S::Sound_array)
        .field("Setting_administrator_Sound", &S::Setting_administrator_Sound)
        .field("Default_value", &S::Default_value)
        .method("Preparation_sound", &S::Preparation_sound)
        .method("Sound_PlayOneShot", &S::Sound_PlayOneShot)
        .method("Sound_play_Loop", &S::Sound_play_Loop);

    using I = Input_setting;
    // A scene value for Active_key_code lasts only until on_start, where Load_key replaces it with
    // the stored key or Default_key_code; the default is therefore the field to set for a row.
    registry.add<I>("Input_setting")
        .field("Button_text", &I::Button_text)
        .field("Key_captions", &I::Key_captions)
        .field("Save_key_name", &I::Save_key_name)
        .field("Default_key_code", &I::Default_key_code)
        .field("Active_key_code", &I::Active_key_code)
        .method("ButtonSetKey", &I::ButtonSetKey);
}

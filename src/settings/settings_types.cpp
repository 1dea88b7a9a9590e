#include "settings/settings_types.h"
#include "settings/ghost_setting.h"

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
    registry.add_enum<Type_sound>({{"Music", 0}, {"Effect", 1}}, "Type_sound");
    registry.add_enum<Type_gameObject>({{"Destroy", 0}, {"No_destroy", 1}}, "Type_gameObject");

    using M = Setting_menu;
    registry.add<M>("Setting_menu")
        .about("The settings panel")
        .field("Effect_sound_slider", &M::Effect_sound_slider, "volume of sound effects")
        .field("Music_slider", &M::Music_slider, "volume of music")
        .field("Alert_toggle", &M::Alert_toggle, "alerts on or off")
        .field("Vibration_toggle", &M::Vibration_toggle, "vibration on or off")
        .field("Language_option", &M::Language_option, "chosen language, by index")
        .method("Sound_effect_control", &M::Sound_effect_control)
        .method("Sound_music_control", &M::Sound_music_control)
        .method("Alert_control", &M::Alert_control)
        .method("Vibration_control", &M::Vibration_control)
        .method("Language_control", &M::Language_control)
        .method("Input_key_control", &M::Input_key_control)
        .method("Reset_setting", &M::Reset_setting)
        .method("Clear_save", &M::Clear_save);

    registry.add<Ghost_setting>("Ghost_setting")
        .about("The settings panel's switch for the ghost of the best run")
        .field("Ghost_toggle", &Ghost_setting::Ghost_toggle,
               "the toggle that shows and sets whether the ghost flies")
        .method("Ghost_control", &Ghost_setting::Ghost_control);

    registry.add<Localization>("Localization")
        .about("Ties a dropdown to the engine's localization package")
        .field("Dropdown_script", &Localization::Dropdown_script,
               "the dropdown that lists the languages")
        .method("Change_localization", &Localization::Change_localization);

    using S = Sound_control;
    registry.add<S>("Sound_control")
        .about("A per-object sound player")
        .field("Type", &S::Type,
               "volume class: which saved setting and which settings list apply, and which shared "
               "channel is used")
        .field("Type_gameObject_enum", &S::Type_gameObject_enum,
               "own audio source or shared channel")
        .field("Audioo", &S::Audioo, "the source that plays")
        .field("Sound_enable", &S::Sound_enable, "played when the behaviour is enabled")
        .field("Sound_enable_bool", &S::Sound_enable_bool, "play Sound_enable in a loop")
        .field("Sound_disable", &S::Sound_disable,
               "played when the behaviour is disabled (also when its object is destroyed)")
        .field("Sound_disable_bool", &S::Sound_disable_bool, "loop flag of Sound_disable")
        .field("Sound_OnPointerEnter", &S::Sound_OnPointerEnter,
               "played when the pointer enters the widget")
        .field("Sound_OnPointerEnter_bool", &S::Sound_OnPointerEnter_bool, "its loop flag")
        .field("Sound_OnPointerDown", &S::Sound_OnPointerDown,
               "played when the pointer presses the widget")
        .field("Sound_OnPointerDown_bool", &S::Sound_OnPointerDown_bool, "its loop flag")
        .field("Sound_OnPointerUp", &S::Sound_OnPointerUp,
               "played when the pointer releases the widget")
        .field("Sound_OnPointerUp_bool", &S::Sound_OnPointerUp_bool, "its loop flag")
        .field("Sound_click", &S::Sound_click, "played when the object is clicked")
        .field("Sound_click_bool", &S::Sound_click_bool, "its loop flag")
        .field("Sound_array", &S::Sound_array, "further sounds, addressed by index from 0")
        .field("Setting_administrator_Sound", &S::Setting_administrator_Sound,
               "the saved volume setting of the class, as read then")
        .field("Default_value", &S::Default_value, "the audio source's own volume, as found then")
        .method("Preparation_sound", &S::Preparation_sound)
        .method("Sound_PlayOneShot", &S::Sound_PlayOneShot)
        .method("Sound_play_Loop", &S::Sound_play_Loop);

    using I = Input_setting;
    registry.add<I>("Input_setting")
        .about("One row of the key-binding list")
        .field("Button_text", &I::Button_text,
               "the button's caption: the bound key's name, or \"???\" while waiting; set in the "
               "scene")
        .field("Key_captions", &I::Key_captions,
               "texts in the player's language, not drawn: a child named by a key's stable name "
               "(\"Mouse0\") holds its caption, the child \"Wait\" the prompt while waiting; may "
               "be absent")
        .field("Save_key_name", &I::Save_key_name,
               "the settings-store key under which this row's binding is saved; set in the scene, "
               "one distinct key per row")
        .field("Default_key_code", &I::Default_key_code,
               "the binding that the row starts with and returns to on reset; set in the scene")
        .field("Active_key_code", &I::Active_key_code,
               "the current binding; not set from the scene")
        .method("ButtonSetKey", &I::ButtonSetKey);
}

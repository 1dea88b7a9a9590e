/*
 * Moves settings between the saved parameters, the panel's controls and the listeners. Preparation
 * carries saved values into the controls; the control handlers go the other way, saving first and
 * then raising their list, so a listener that reads the store already finds the new value. Sound
 * players follow the two volume lists, and key-binding rows follow the reset list.
 */
#include "settings/setting_menu.h"

#include "core/save_storehold.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"

void Setting_menu::on_start() {
    Preparation();
}

void Setting_menu::Preparation() {
    // Each control is optional: a panel without one skips it and still fills the others.
    if (Effect_sound_slider)
        Effect_sound_slider->set_value(
            Save_Storehold::Know_parameter(Type_parameter_value_float::Sound_effect));
    if (Music_slider)
        Music_slider->set_value(
            Save_Storehold::Know_parameter(Type_parameter_value_float::Sound_music));
    if (Language_option)
        Language_option->set_value(
            Save_Storehold::Know_parameter(Type_parameter_value_int::Language));
    if (Alert_toggle)
        Alert_toggle->set_is_on(Save_Storehold::Know_parameter(Type_parameter_bool::Alert_bool));
    if (Vibration_toggle)
        Vibration_toggle->set_is_on(
            Save_Storehold::Know_parameter(Type_parameter_bool::Vibration_bool));
}

void Setting_menu::Sound_effect_control(float _value) {
    Save_Storehold::Save_parameter(Type_parameter_value_float::Sound_effect, _value);
    Effect_sound_d.invoke(_value);
}

void Setting_menu::Sound_music_control(float _value) {
    Save_Storehold::Save_parameter(Type_parameter_value_float::Sound_music, _value);
    Music_d.invoke(_value);
}

void Setting_menu::Alert_control(bool _bool) {
    Save_Storehold::Save_parameter(Type_parameter_bool::Alert_bool, _bool);
}

void Setting_menu::Vibration_control(bool _bool) {
    Save_Storehold::Save_parameter(Type_parameter_bool::Vibration_bool, _bool);
}

void Setting_menu::Language_control(int _index) {
    Save_Storehold::Save_parameter(Type_parameter_value_int::Language, _index);
    Language_d.invoke(_index);
}

void Setting_menu::Input_key_control() {
    Input_key_d.invoke();
}

void Setting_menu::Reset_setting() {
    // The lists are raised here directly because a slider already at 1 does not change in
    // Preparation and so would raise no event.
    Save_Storehold::Save_parameter(Type_parameter_value_float::Sound_effect, 1.0f);
    Effect_sound_d.invoke(1.0f);
    Save_Storehold::Save_parameter(Type_parameter_value_float::Sound_music, 1.0f);
    Music_d.invoke(1.0f);
    Save_Storehold::Save_parameter(Type_parameter_bool::Alert_bool, true);
    Save_Storehold::Save_parameter(Type_parameter_bool::Vibration_bool, true);
    // Has to follow the saves, since it reads the store; run earlier, it would put the old values
    // back into the controls.
    Preparation();
    Reset_d.invoke();
}

// Erasing comes first, otherwise it would wipe the zeros written by the loop, which runs from
// level 1 up to and including k_levels.
void Setting_menu::Clear_save() {
    Save_Storehold::Clear_save();
    // Without this a level's money would read the default 1.
    for (int level = 1; level <= k_levels; ++level)
        Save_Storehold::Save_parameter(Type_parameter_value_int::Money_value, level, 0);
}

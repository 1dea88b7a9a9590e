#pragma once
// The settings panel: effects and music volume, alert and vibration switches, the language
// list, key-binding rows, a reset and a button that erases the saved progress. It shows the
// saved settings when it starts, saves every change at once and tells the listeners through
// its callback lists. One scene-wide instance.

#include "core/singleton.h"
#include "platform/scene/callback_list.h"
#include "platform/scene/ref.h"

namespace platform {
class Dropdown;
class Slider;
class Toggle;
}  // namespace platform

class Setting_menu : public Singleton<Setting_menu> {
  public:
    using Effect_sound_delegate = void(float _value);
    using Music_delegate = void(float _value);
    using Language_delegate = void(int _index);
    using Input_key_delegate = void();
    using Reset_delegate = void();

    platform::Ref<platform::Slider> Effect_sound_slider;
    // Raised with the new effects volume.
    platform::Callback_list<Effect_sound_delegate> Effect_sound_d;
    platform::Ref<platform::Slider> Music_slider;
    // Raised with the new music volume.
    platform::Callback_list<Music_delegate> Music_d;
    platform::Ref<platform::Toggle> Alert_toggle;
    platform::Ref<platform::Toggle> Vibration_toggle;
    platform::Ref<platform::Dropdown> Language_option;
    // Raised with the new language index.
    platform::Callback_list<Language_delegate> Language_d;
    // Raised after a key has been rebound.
    platform::Callback_list<Input_key_delegate> Input_key_d;
    // Raised after the settings have been reset.
    platform::Callback_list<Reset_delegate> Reset_d;

    // Saves the effects volume (0 to 1 from the slider) and raises Effect_sound_d with it.
    void Sound_effect_control(float _value);
    // Saves the music volume and raises Music_d with it.
    void Sound_music_control(float _value);
    // Saves the alert switch; raises nothing.
    void Alert_control(bool _bool);
    // Saves the vibration switch; raises nothing.
    void Vibration_control(bool _bool);
    // Saves the language index and raises Language_d with it.
    void Language_control(int _index);
    // Raises Input_key_d.
    void Input_key_control();
    // Both volumes back to 1 (raising their lists), both switches on, the controls refreshed,
    // then Reset_d. The language stays.
    void Reset_setting();
    // Erases the settings store and saves money 0 for the levels 1 to 99. The controls keep
    // showing what they showed.
    void Clear_save();

    void on_start() override;

    // The levels whose money Clear_save sets to 0.
    static constexpr int k_levels = 99;

  private:
    // Shows the saved settings in the controls; each control that changes raises its change
    // event, as a player's change would.
    void Preparation();
};

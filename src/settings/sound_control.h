#pragma once
// A per-object sound player. It plays a sound when enabled and one when disabled, sounds for the
// pointer entering, pressing and releasing a widget, one for a click on a world object, and
// further sounds by index; through an audio source of its own or through the shared channel of
// its volume class, the audio source of "Audio"/"Music" or "Audio"/"Effect". Its volume is the
// source's own volume times the saved volume of its class, and it follows the settings panel's
// volume list while both are enabled.

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_types.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

namespace platform {
class Audio_source;
}
class Setting_menu;

enum class Type_sound { Music = 0, Effect = 1 };

// Destroy: play through the shared channel of the class, so that sounds outlive the object;
// No_destroy: play through an own audio source.
enum class Type_gameObject { Destroy = 0, No_destroy = 1 };

// One of the further sounds.
struct Sound_class {
    // Tells entries apart in the editor; nothing reads it.
    std::string Name = "Название звука";
    std::shared_ptr<const platform::Audio_clip> Sound;
    // The entry's own volume factor, 0 to 2, for clips recorded too loud or too quiet.
    float Sound_volume = 1;
};

namespace platform {
template <>
struct Field_codec<Sound_class> : Record_codec<Sound_class> {
    static void fields(Record_builder<Sound_class>& r) {
        r.field("Name", &Sound_class::Name,
                "the object's display name; no operation of the system reads it")
            .field("Sound", &Sound_class::Sound, "the sound")
            .field("Sound_volume", &Sound_class::Sound_volume,
                   "the entry's own volume factor, for clips recorded too loud or too quiet; the "
                   "scene editor offers 0 to 2");
    }
};
}  // namespace platform

class Sound_control : public platform::Behaviour {
  public:
    using Clip = std::shared_ptr<const platform::Audio_clip>;

    Type_sound Type = Type_sound::Music;
    Type_gameObject Type_gameObject_enum = Type_gameObject::Destroy;
    // The source that plays; found or made when the behaviour is created, unless the scene set it.
    platform::Ref<platform::Audio_source> Audioo;
    Clip Sound_enable;
    bool Sound_enable_bool = false;
    Clip Sound_disable;
    bool Sound_disable_bool = false;
    Clip Sound_OnPointerEnter;
    bool Sound_OnPointerEnter_bool = false;
    Clip Sound_OnPointerDown;
    bool Sound_OnPointerDown_bool = false;
    Clip Sound_OnPointerUp;
    bool Sound_OnPointerUp_bool = false;
    Clip Sound_click;
    bool Sound_click_bool = false;
    // Further sounds, by index from 0.
    std::vector<Sound_class> Sound_array;
    // The volume setting of the class: read from the saved parameters when the behaviour is
    // created and enabled, then the settings panel's latest value while it follows the panel.
    float Setting_administrator_Sound = 1;
    // The source's own volume, as found when the behaviour was created; for a shared channel,
    // its volume when a player first took it.
    float Default_value = 1;

    // Source volume = own volume × the volume setting.
    void Preparation_sound();
    // Plays entry `id_sound` of Sound_array once, at own volume × its factor × volume setting;
    // an index outside the list plays nothing and leaves the volume.
    void Sound_PlayOneShot(int id_sound);
    // Plays entry `id_sound` of Sound_array in a loop, replacing the source's clip.
    void Sound_play_Loop(int id_sound);

    void on_create() override;
    void on_enable() override;
    void on_disable() override;
    void on_pointer_enter(const platform::Pointer_event&) override;
    void on_pointer_down(const platform::Pointer_event&) override;
    void on_pointer_up(const platform::Pointer_event&) override;

  private:
    // The settings panel's volume list follows.
    void Change_value(float value);
    // Looped: becomes the source's clip and plays from the start; else played once over it.
    void Play_sound(const Clip& clip, bool loop);
    void On_click();
    // The saved volume setting of the class (1 when never saved).
    float Saved_setting() const;
    // Finds or makes the source; true when it is a shared channel.
    bool Find_source();
    void Set_volume(float volume);

    // The panel subscribed to at enable, so that disable leaves the same list.
    platform::Ref<Setting_menu> Subscribed_menu;
};

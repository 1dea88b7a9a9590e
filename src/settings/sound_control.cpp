/*
 * Plays an object's sounds through one audio source and keeps that source's volume in step with
 * the saved setting. on_create finds the source and records its unscaled volume; on_enable applies
 * the setting, joins the panel's volume list and registers for clicks; on_disable undoes both
 * registrations. Pointer, click, enable and disable sounds go through Play_sound, while the
 * indexed sounds set a volume of their own first. Players of a shared channel act on the same
 * source, so a volume set by one is heard by the others.
 */
#include "settings/sound_control.h"

#include <utility>
#include <vector>

#include "core/save_storehold.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/object_clicks.h"
#include "settings/setting_menu.h"

using platform::Audio_source;
using platform::Scene_object;

namespace {

// The volume a shared channel had when a player first took it. Every player of the channel
// scales that volume, not what another player has left on the source, so that the loudness
// does not depend on how many players share the channel.
float channel_base_volume(Audio_source& channel) {
    static thread_local std::vector<std::pair<platform::Ref<Audio_source>, float>> bases;
    // Entries whose source is gone are dropped first, so a channel made later records its own
    // volume.
    std::erase_if(bases, [](const auto& b) { return !b.first; });
    for (const auto& [source, volume] : bases)
        if (source.get() == &channel) return volume;
    // With a channel at 0.8 and a setting of 0.5, the first player records 0.8 and later sets 0.4.
    // A second player gets 0.8 from the list and also sets 0.4; reading the source would have
    // given it 0.4 and then 0.2.
    bases.emplace_back(platform::Ref<Audio_source>(&channel), channel.volume());
    return channel.volume();
}

}  // namespace

float Sound_control::Saved_setting() const {
    return Save_Storehold::Know_parameter(Type == Type_sound::Music
                                              ? Type_parameter_value_float::Sound_music
                                              : Type_parameter_value_float::Sound_effect);
}

void Sound_control::on_create() {
    Setting_administrator_Sound = Saved_setting();
    // Must happen before on_enable scales the source, or the setting would be multiplied in twice.
    if (Find_source())
        Default_value = channel_base_volume(*Audioo);
    else if (Audioo)
        Default_value = Audioo->volume();
}

bool Sound_control::Find_source() {
    if (Type_gameObject_enum == Type_gameObject::No_destroy) {
        // A source assigned by the scene is kept; otherwise the object's own is used, or one is
        // added.
        if (Audioo) return false;
        Audio_source* own = get_component<Audio_source>();
        Audioo.reset(own ? own : &object().add_component<Audio_source>());
        return false;
    }
    Scene_object* audio = engine().find_object("Audio");
    // Without an "Audio" object, a source assigned by the scene stays in use with its own volume
    // as the base.
    if (!audio) return false;
    const char* channel = Type == Type_sound::Music ? "Music" : "Effect";
    if (platform::Transform* child = audio->transform().find(channel)) {
        Audioo.reset(child->object().get_component<Audio_source>());
        return static_cast<bool>(Audioo);
    }
    Scene_object& made = engine().create_child(*audio, channel);
    Audioo.reset(&made.add_component<Audio_source>());
    return true;
}

void Sound_control::Set_volume(float volume) {
    if (Audioo) Audioo->set_volume(volume);
}

void Sound_control::on_enable() {
    // Read again: the setting may have changed while the player was disabled.
    Setting_administrator_Sound = Saved_setting();
    Set_volume(Default_value * Setting_administrator_Sound);
    if (Setting_menu* menu = engine().find_active<Setting_menu>()) {
        if (Type == Type_sound::Music)
            menu->Music_d.add(this, &Sound_control::Change_value);
        else
            menu->Effect_sound_d.add(this, &Sound_control::Change_value);
        // Remembered because a search at disable time could miss this panel if it is no longer
        // active.
        Subscribed_menu.reset(menu);
    }
    if (Sound_click)
        engine().subsystem<platform::Object_clicks>().add(*this, [this] { On_click(); });
    if (Sound_enable) Play_sound(Sound_enable, Sound_enable_bool);
}

// The sound is started before the player leaves its lists. Type must not change while enabled,
// since it selects the list to leave.
void Sound_control::on_disable() {
    if (Sound_disable && Audioo) Play_sound(Sound_disable, Sound_disable_bool);
    if (Setting_menu* menu = Subscribed_menu.get()) {
        if (Type == Type_sound::Music)
            menu->Music_d.remove(this, &Sound_control::Change_value);
        else
            menu->Effect_sound_d.remove(this, &Sound_control::Change_value);
    }
    Subscribed_menu.reset();
    if (auto* clicks = engine().find_subsystem<platform::Object_clicks>()) clicks->remove(*this);
}

// Also removes the entry factor that an indexed sound leaves on the source.
void Sound_control::Preparation_sound() {
    Set_volume(Default_value * Setting_administrator_Sound);
}

void Sound_control::Change_value(float value) {
    // Kept, so that later sounds play at the setting the player chose, not the one read at
    // creation.
    Setting_administrator_Sound = value;
    Set_volume(Default_value * value);
}

void Sound_control::Play_sound(const Clip& clip, bool loop) {
    Audio_source* source = Audioo.get();
    if (!source) return;
    source->set_loop(loop);
    if (!loop) {
        source->play_one_shot(clip);
        return;
    }
    source->set_clip(clip);
    source->play();
}

void Sound_control::Sound_PlayOneShot(int id_sound) {
    Audio_source* source = Audioo.get();
    // The negative check comes before the cast to size_t, which would turn -1 into a huge index.
    if (!source || id_sound < 0 || id_sound >= static_cast<int>(Sound_array.size())) return;
    const Sound_class& entry = Sound_array[static_cast<size_t>(id_sound)];
    // Own volume 0.8, entry factor 1.5 and setting 0.5 give 0.6.
    source->set_volume(Default_value * entry.Sound_volume * Setting_administrator_Sound);
    source->set_loop(false);
    source->play_one_shot(entry.Sound);
}

void Sound_control::Sound_play_Loop(int id_sound) {
    Audio_source* source = Audioo.get();
    if (!source || id_sound < 0 || id_sound >= static_cast<int>(Sound_array.size())) return;
    const Sound_class& entry = Sound_array[static_cast<size_t>(id_sound)];
    source->set_volume(Default_value * entry.Sound_volume * Setting_administrator_Sound);
    source->set_clip(entry.Sound);
    source->set_loop(true);
    source->play();
}

void Sound_control::on_pointer_enter(const platform::Pointer_event&) {
    if (Sound_OnPointerEnter) Play_sound(Sound_OnPointerEnter, Sound_OnPointerEnter_bool);
}

void Sound_control::on_pointer_down(const platform::Pointer_event&) {
    if (Sound_OnPointerDown) Play_sound(Sound_OnPointerDown, Sound_OnPointerDown_bool);
}

void Sound_control::on_pointer_up(const platform::Pointer_event&) {
    if (Sound_OnPointerUp) Play_sound(Sound_OnPointerUp, Sound_OnPointerUp_bool);
}

void Sound_control::On_click() {
    // Checked again because the clip may have been cleared since on_enable registered the click.
    if (Sound_click) Play_sound(Sound_click, Sound_click_bool);
}

#pragma once
// A sound player on a scene object: one main clip (played, looped, stopped) and any number of
// one-shots mixed over it, all at the source's volume. A source sounds only while it is enabled
// and its object is active; disabling it stops what it plays.

#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/audio/mixer.h"
#include "platform/scene/component.h"

namespace platform {

class Audio_source : public Component {
  public:
    // Play the clip when the source is enabled (also when it first wakes). True on construction.
    bool play_on_awake = true;

    // The clip that play() plays; may be null. A different clip stops the main sound.
    const std::shared_ptr<const Audio_clip>& clip() const { return clip_; }
    void set_clip(std::shared_ptr<const Audio_clip> clip);
    // 0..1 (values outside are clamped); 1 on construction. Applies to what is playing at once.
    float volume() const { return volume_; }
    void set_volume(float volume);
    // Whether the main sound starts again at its end; false on construction. Applies at once.
    bool loop() const { return loop_; }
    void set_loop(bool loop);

    // Plays the clip from its start, replacing the main sound; one-shots go on. Does nothing
    // without a clip or while the source is disabled.
    void play();
    // Plays `clip` once over what the source plays, at volume × `volume_scale`; does nothing
    // for a null clip or while the source is disabled.
    void play_one_shot(std::shared_ptr<const Audio_clip> clip, float volume_scale = 1.0f);
    // Silences the main sound and every one-shot.
    void stop();
    // True while the main sound or a one-shot still sounds.
    bool is_playing() const;

    void on_create() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

  private:
    bool can_play() const { return mixer_ && is_active_and_enabled(); }

    std::shared_ptr<const Audio_clip> clip_;
    float volume_ = 1;
    bool loop_ = false;
    Mixer* mixer_ = nullptr;  // set while created; the engine's mixer outlives every component
    Mixer::Channel_id channel_ = 0;
};

}  // namespace platform

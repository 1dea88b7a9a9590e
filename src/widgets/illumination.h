#pragma once
// Sprite and sound feedback of a button while the pointer is over it and presses it. Acts on
// the UI image and the audio source of its own object.

#include <memory>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/behaviour.h"

class Illumination : public platform::Behaviour {
  public:
    // Played once when the pointer enters, leaves, and both presses and releases; may be null.
    std::shared_ptr<const platform::Audio_clip> Sound_enter;
    std::shared_ptr<const platform::Audio_clip> Sound_exit;
    std::shared_ptr<const platform::Audio_clip> Sound_homing;
    // Sprite names; empty is absent. An absent Sprite_def becomes the image's sprite at start.
    std::string Sprite_def;
    // Absent: no reaction to enter and leave.
    std::string Sprite_enter;
    // Absent: no reaction to press and release.
    std::string Sprite_homing;
    // The audio source of the own object, found at start; absent skips every sound.
    platform::Ref<platform::Audio_source> audioo;

    void on_start() override;
    void on_pointer_enter(const platform::Pointer_event&) override;
    void on_pointer_exit(const platform::Pointer_event&) override;
    void on_pointer_down(const platform::Pointer_event&) override;
    void on_pointer_up(const platform::Pointer_event&) override;

  private:
    void Show(const std::string& sprite, const std::shared_ptr<const platform::Audio_clip>& sound);
};

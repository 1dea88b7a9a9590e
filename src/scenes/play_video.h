#pragma once
// The behaviour of a video scene: plays one clip, then loads its target, at once or through the
// loading scene. The Escape key or Skip (a tap) skips the video at any moment, also before it
// has started.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/scene/behaviour.h"
#include "platform/video/video_clip.h"

namespace platform {
class Video_player;
}

class PlayVideo : public platform::Behaviour {
  public:
    enum class Type_level_loading : std::int32_t { Instant = 0, Progressbar = 1 };

    Type_level_loading Type = Type_level_loading::Instant;
    // The target's build index, used when Scene_name is empty.
    std::int32_t Scene_number = 0;
    // The target's name; empty: the target is Scene_number.
    std::string Scene_name;
    platform::Ref<platform::Video_player> Video_player;
    std::shared_ptr<const platform::Video_clip> Video_clip;
    // Playback has been started.
    bool Active = false;

    // Loads the target now, as the Escape key does; for a tap on the video.
    void Skip();

    void on_start() override;
    void update() override;

  private:
    platform::Routine Caru();
    void Load_target();

    // The load has been asked for; the scene changes at the end of the frame.
    bool load_requested_ = false;
};

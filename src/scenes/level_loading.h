#pragma once
// The behaviour of the loading scene: loads the scene handed off in the settings store in the
// background, fills a progress bar, and lets the new scene replace this one once it is ready,
// no video is playing and, when asked for, a key has been pressed after the timer.

#include <memory>
#include <string_view>

#include "platform/input/key_code.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/scene_manager.h"
#include "platform/video/video_clip.h"

namespace platform {
class Ui_image;
class Video_player;
}  // namespace platform

class LevelLoading : public platform::Behaviour {
  public:
    // Its fill amount shows the load's progress; may be absent.
    platform::Ref<platform::Ui_image> ProgressIm;
    platform::Key_code Key_button = platform::Key_code::Space;
    // True: the new scene waits for Key_button, pressed once End_timer is true.
    bool Player_button_enter = false;
    // The new scene is not shown while it plays; may be absent.
    platform::Ref<platform::Video_player> Video_player;
    // Becomes the player's clip when the behaviour starts; may be null.
    std::shared_ptr<const platform::Video_clip> Video_clip;
    // Seconds of scaled game time after the start before a key press counts.
    float Timer_end_scene = 4;
    // The background load; empty until the loading routine starts it.
    platform::Async_load asyncOperation;
    bool End_timer = false;

    void on_start() override;

  private:
    platform::Routine LoadScene();
    platform::Routine Timer();
    bool May_activate() const;
    // The hand-off names nothing that can be loaded (`why`, after the scene's name): back to
    // the first scene of the build.
    void Fall_back(std::string_view why);
};

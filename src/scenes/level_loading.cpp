/*
 * Runs two routines side by side: one loads the handed-off scene in the background, the other sets
 * End_timer after the delay. The loaded scene is held back until May_activate, asked once a frame,
 * agrees. A target that is the loading scene itself or fails to load ends in Fall_back.
 */
#include "scenes/level_loading.h"

#include <string>

#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/ui/ui_image.h"
#include "platform/video/video_player.h"
#include "scenes/scene_hand_off.h"

namespace {
// The engine's progress holds here while activation is held back.
constexpr float k_ready_progress = 0.9f;
}  // namespace

void LevelLoading::on_start() {
    // Without a clip here, the player keeps the one it already has.
    if (Video_clip && Video_player) Video_player->set_clip(Video_clip);
    start_routine(LoadScene());
    start_routine(Timer());
}

platform::Routine LevelLoading::LoadScene() {
    co_await platform::Next_frame{};
    const scene_hand_off::Target target = scene_hand_off::read_target();
    auto& scenes = engine().subsystem<platform::Scene_manager>();
    // A hand-off naming the loading scene would load it again and again, forever.
    const std::string* by_index = scenes.build_list().name(target.build_index);
    // A target given by index is compared through its name in the build list; when the list gives
    // null, the check passes and the load itself decides.
    if ((target.name.empty() ? by_index && *by_index == scene_hand_off::k_loading_scene
                             : target.name == scene_hand_off::k_loading_scene)) {
        Fall_back("is the loading scene itself");
        co_return;
    }
    asyncOperation = target.name.empty() ? scenes.load_scene_async(target.build_index)
                                         : scenes.load_scene_async(target.name);
    // Held back before the loop first waits, so the new scene cannot take over before May_activate
    // has been asked.
    asyncOperation.set_allow_activation(false);
    while (!asyncOperation.is_done()) {
        if (asyncOperation.failed()) {
            Fall_back("cannot be loaded");
            co_return;
        }
        // A progress of 0.45 fills half the bar, and 0.9 fills it while the scene is still held
        // back.
        if (ProgressIm) ProgressIm->set_fill_amount(asyncOperation.progress() / k_ready_progress);
        // Once given, the permission is not withdrawn; the loop then runs on until the load is
        // done.
        if (!asyncOperation.allow_activation() && May_activate())
            asyncOperation.set_allow_activation(true);
        co_await platform::Next_frame{};
    }
}

bool LevelLoading::May_activate() const {
    if (asyncOperation.progress() < k_ready_progress) return false;
    // A key press counts only in the frame it goes down and is not remembered: with a timer of 4
    // seconds, a press at second 3 has to be repeated.
    if (Player_button_enter &&
        !(End_timer && engine().subsystem<platform::Input>().get_key_down(Key_button)))
        return false;
    return !Video_player || !Video_player->is_playing();
}

void LevelLoading::Fall_back(std::string_view why) {
    const scene_hand_off::Target target = scene_hand_off::read_target();
    const std::string named = target.name.empty()
                                  ? "build index " + std::to_string(target.build_index)
                                  : "scene '" + target.name + "'";
    auto& scenes = engine().subsystem<platform::Scene_manager>();
    // When index 0 is already active, loading it again would run into the same bad target without
    // end, so the error is only logged.
    if (scenes.active_scene_build_index() == 0) {
        platform::log_error("loading scene: the " + named + " handed off in the settings store " +
                            std::string(why));
        return;
    }
    platform::log_error("loading scene: the " + named + " handed off in the settings store " +
                        std::string(why) + "; going to build index 0 instead");
    scenes.load_scene(0);
}

platform::Routine LevelLoading::Timer() {
    co_await platform::Wait_seconds{Timer_end_scene};
    End_timer = true;
}

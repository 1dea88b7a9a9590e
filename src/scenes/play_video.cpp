/*
 * Prepares and plays the clip in a routine, while update watches for its end or for Escape. The
 * end, the key and Skip all lead to Load_target, and load_requested_ lets only the first of them
 * through.
 */
#include "scenes/play_video.h"

#include "platform/input/input.h"
#include "platform/video/video_player.h"
#include "scenes/scene_hand_off.h"

void PlayVideo::on_start() {
    if (Video_player) Video_player->set_clip(Video_clip);
    start_routine(Caru());
}

platform::Routine PlayVideo::Caru() {
    if (Video_player) Video_player->prepare();
    if (!Video_player || !Video_player->is_prepared()) co_await platform::Wait_seconds{1};
    if (Video_player) Video_player->play();
    Active = true;
}

void PlayVideo::update() {
    if (load_requested_) return;
    // Before Active is set, a player that is not playing has not started yet, so it must not count
    // as ended. Without a player, the target is loaded after the routine's one-second wait.
    const bool ended = Active && !(Video_player && Video_player->is_playing());
    if (ended || engine().subsystem<platform::Input>().get_key_down(platform::Key_code::Escape))
        Load_target();
}

void PlayVideo::Skip() {
    if (!load_requested_) Load_target();
}

void PlayVideo::Load_target() {
    load_requested_ = true;
    if (Type == Type_level_loading::Progressbar)
        scene_hand_off::to_loading_scene(engine(), Scene_number, Scene_name);
    else
        scene_hand_off::load_now(engine(), Scene_number, Scene_name);
}

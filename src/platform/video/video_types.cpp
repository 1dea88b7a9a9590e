/*
 * Describes the video player to the type registry, so that scene files can set its clip and flags
 * and events can call it.
 */
#include "platform/video/video_types.h"

#include "platform/video/video_player.h"

namespace platform {

void register_video_types(Type_registry& registry) {
    // The clip goes through its getter and setter, while the two flags are bound straight to the
    // members.
    registry.add<Video_player>("Video_player")
        .about("Plays a video clip on a scene object in step with scaled game time")
        .property("clip", &Video_player::clip, &Video_player::set_clip,
                  "the video file under the assets' video folder")
        .field("play_on_awake", &Video_player::play_on_awake,
               "start playing at the first frame after the player is enabled")
        .field("looping", &Video_player::looping, "start again at the end instead of stopping")
        .method("prepare", &Video_player::prepare)
        .method("play", &Video_player::play)
        .method("stop", &Video_player::stop);
}

}  // namespace platform

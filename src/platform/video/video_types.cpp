/*
 * Registers the player for scene files and events. The clip is set through set_clip, so assigning
 * another one resets the player; the two flags are written directly.
 */
#include "platform/video/video_types.h"

#include "platform/video/video_player.h"

namespace platform {

void register_video_types(Type_registry& registry) {
    registry.add<Video_player>("Video_player")
        .property("clip", &Video_player::clip, &Video_player::set_clip)
        .field("play_on_awake", &Video_player::play_on_awake)
        .field("looping", &Video_player::looping)
        .method("prepare", &Video_player::prepare)
        .method("play", &Video_player::play)
        .method("stop", &Video_player::stop);
}

}  // namespace platform

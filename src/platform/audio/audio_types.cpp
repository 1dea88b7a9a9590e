/*
 * Turns a clip's asset name into a shared clip and registers the sound player type, so that scene
 * data can set its clip, volume and loop and call play and stop. A clip written as text reaches
 * the lookup here through Field_codec.
 */
#include "platform/audio/audio_types.h"

#include "platform/base/log.h"
#include "platform/assets/media_paths.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/mixer.h"
#include "platform/scene/engine.h"
#include "platform/scene/engine_assets.h"

namespace platform {

std::shared_ptr<const Audio_clip> audio_clip_by_name(const std::string& name) {
    if (name.empty()) return nullptr;
    if (Engine* engine = Engine::current_or_null()) return engine->subsystem<Mixer>().clip(name);
    // With no engine there is no mixer to keep clips, so each call loads the file again, gives a
    // separate clip and logs a failure anew.
    Audio_clip_result r = load_audio_asset(media_root(nullptr), name);
    if (!r) log_error(r.error);
    return r.clip;
}

void register_audio_types(Type_registry& registry) {
    registry.add<Audio_source>("Audio_source")
        .about("A sound player on a scene object")
        .property("clip", &Audio_source::clip, &Audio_source::set_clip,
                  "the sound file (WAV under the assets' audio) that play() plays")
        .property("volume", &Audio_source::volume, &Audio_source::set_volume, "0 to 1")
        .property("loop", &Audio_source::loop, &Audio_source::set_loop,
                  "start the sound again at its end")
        .field("play_on_awake", &Audio_source::play_on_awake,
               "play the clip when the source is enabled")
        .method("play", &Audio_source::play)
        .method("stop", &Audio_source::stop);
}

}  // namespace platform

#pragma once
// Audio in scene files: a clip field is written as the clip's asset name ("coin" for
// assets/audio/coin.wav or coin.ogg; "" for none), loaded through the current engine's mixer.
// Include this header where a behaviour with clip fields registers them.

#include <memory>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/scene/type_registry.h"

namespace platform {

// The clip of that asset name through the current engine's mixer (loaded once, errors logged
// once); null for an empty name or a clip that cannot be loaded.
std::shared_ptr<const Audio_clip> audio_clip_by_name(const std::string& name);

template <>
struct Field_codec<std::shared_ptr<const Audio_clip>> {
    static Value_type type() { return Value_type{Value_kind::text}; }
    static Value to_value(const std::shared_ptr<const Audio_clip>& clip, const Type_registry&) {
        return Value(clip ? clip->name() : std::string());
    }
    static void from_value(std::shared_ptr<const Audio_clip>& clip, const Value& v,
                           const Type_registry&) {
        clip = audio_clip_by_name(v.as<std::string>());
    }
};

// Audio_source with its fields and the methods events may call.
void register_audio_types(Type_registry& registry);

}  // namespace platform

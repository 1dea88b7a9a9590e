#pragma once
// Video in scene files: a clip field is written as the file's name under assets/video/
// ("intro.mp4"; "" for none). Include this header where a behaviour with clip fields registers
// them.

#include <memory>
#include <string>

#include "platform/scene/type_registry.h"
#include "platform/video/video_clip.h"

namespace platform {

template <>
struct Field_codec<std::shared_ptr<const Video_clip>> {
    static Value_type type() { return Value_type{Value_kind::text}; }
    static Value to_value(const std::shared_ptr<const Video_clip>& clip, const Type_registry&) {
        return Value(clip ? clip->name() : std::string());
    }
    static void from_value(std::shared_ptr<const Video_clip>& clip, const Value& v,
                           const Type_registry&) {
        const std::string& name = v.as<std::string>();
        clip = name.empty() ? nullptr : Video_clip::from_asset(name);
    }
};

// Video_player with its fields and the methods events may call.
void register_video_types(Type_registry& registry);

}  // namespace platform

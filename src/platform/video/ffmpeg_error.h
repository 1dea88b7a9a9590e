#pragma once
// Included only by the .cpp files of platform/video: FFmpeg's headers stay out of public ones.

extern "C" {
#include <libavutil/error.h>
}

#include <string>

namespace platform {

// FFmpeg's text for an error code ("No such file or directory", "Invalid data found ...").
inline std::string ffmpeg_error_text(int code) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buf, sizeof buf);
    return buf;
}

}  // namespace platform

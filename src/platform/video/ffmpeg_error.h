#pragma once
// Included only by the .cpp files of platform/video: FFmpeg's headers stay out of public ones.

#include <string>

namespace platform {

// FFmpeg's text for an error code ("No such file or directory", "Invalid data found ...").
std::string ffmpeg_error_text(int code);

// Keeps FFmpeg's own messages off stderr: from the first call on, its errors on this thread are
// held back, and the latest one is returned (and cleared) by take_ffmpeg_detail.
void capture_ffmpeg_messages();
// FFmpeg's last error message on this thread ("moov atom not found"); empty when none.
std::string take_ffmpeg_detail();

}  // namespace platform

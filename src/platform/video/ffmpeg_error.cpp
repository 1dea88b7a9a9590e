/*
 * Turns FFmpeg failures into text, from an error code or from the last error FFmpeg logged on the
 * calling thread. Call capture_ffmpeg_messages before the FFmpeg work and take_ffmpeg_detail after
 * it, on the same thread, since the message is kept per thread.
 */
#include "platform/video/ffmpeg_error.h"

#include "platform/video/ffmpeg_library.h"

#include <cstdarg>
#include <mutex>
#include <utility>

namespace platform {
namespace {

thread_local std::string t_detail;

void on_ffmpeg_message(void* avcl, int level, const char* format, va_list args) {
    // FFmpeg's graver levels have lower numbers, so this keeps errors and worse.
    if (level > AV_LOG_ERROR) return;
    char line[512];
    int print_prefix = 0;
    ffmpeg().av_log_format_line(avcl, level, format, args, line, sizeof line, &print_prefix);
    std::string text = line;
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    // A later message replaces an earlier one.
    t_detail = std::move(text);
}

}  // namespace

std::string ffmpeg_error_text(int code) {
    // Without the library's function, the bare number has to do.
    if (!ffmpeg().av_strerror) return "error " + std::to_string(code);
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    ffmpeg().av_strerror(code, buf, sizeof buf);
    return buf;
}

void capture_ffmpeg_messages() {
    static std::once_flag once;
    std::call_once(once, [] {
        std::string error;
        if (ffmpeg_load(error)) ffmpeg().av_log_set_callback(on_ffmpeg_message);
    });
    t_detail.clear();
}

std::string take_ffmpeg_detail() {
    return std::exchange(t_detail, {});
}

}  // namespace platform

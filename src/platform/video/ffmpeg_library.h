#pragma once
// FFmpeg's functions, looked up when video is first used: its libraries pull in about 150 others
// at process start, most of the cost of starting a headless run that plays no video. Include
// after FFmpeg's own headers; call through ffmpeg(), once ffmpeg_load() said yes.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <string>

namespace platform {

#define RAGSHOT_FFMPEG_FUNCTIONS(X)                                                              \
    X(av_find_best_stream) X(av_free) X(av_freep) X(av_malloc) X(av_frame_alloc) X(av_frame_free) X(av_frame_get_buffer)             \
    X(av_frame_make_writable) X(av_frame_move_ref) X(av_frame_unref)                             \
    X(av_interleaved_write_frame) X(av_log_format_line) X(av_log_set_callback)                   \
    X(av_packet_alloc) X(av_packet_free) X(av_packet_rescale_ts) X(av_packet_unref)              \
    X(av_read_frame) X(av_seek_frame) X(av_strerror) X(av_write_trailer)                         \
    X(avcodec_alloc_context3) X(avcodec_find_encoder) X(avcodec_flush_buffers)                   \
    X(avcodec_free_context) X(avcodec_open2) X(avcodec_parameters_from_context)                  \
    X(avcodec_parameters_to_context) X(avcodec_receive_frame) X(avcodec_receive_packet)          \
    X(avcodec_send_frame) X(avcodec_send_packet) X(avformat_alloc_context) X(avformat_alloc_output_context2)               \
    X(avformat_close_input) X(avformat_find_stream_info) X(avformat_free_context)                \
    X(avformat_new_stream) X(avformat_open_input) X(avformat_seek_file)                          \
    X(avformat_write_header) X(avio_alloc_context) X(avio_closep) X(avio_context_free) X(avio_open) X(sws_freeContext)                      \
    X(sws_getCachedContext) X(sws_getContext) X(sws_scale)

struct Ffmpeg_functions {
#define RAGSHOT_FFMPEG_POINTER(name) decltype(&::name) name = nullptr;
    RAGSHOT_FFMPEG_FUNCTIONS(RAGSHOT_FFMPEG_POINTER)
#undef RAGSHOT_FFMPEG_POINTER
};

// Loads the libraries (of the major versions built against) and every function, once per
// process. False with `error` naming the library or function that is missing.
bool ffmpeg_load(std::string& error);
// The functions; null pointers all until ffmpeg_load() succeeded.
const Ffmpeg_functions& ffmpeg();

}  // namespace platform

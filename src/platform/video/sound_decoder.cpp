/*
 * Decodes a compressed sound held in memory into one vector of interleaved floats. FFmpeg pulls
 * the bytes through two callbacks that share a read position, its demuxer hands out packets, and
 * the packets of the chosen audio stream go to the decoder, whose frames are converted sample by
 * sample. FFmpeg's objects hang on one local owner, so an early return releases whatever exists by
 * then. The library must be loaded before that owner is created, because its destructor calls
 * through the loaded function table.
 */
#include "platform/video/sound_decoder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "platform/video/ffmpeg_error.h"
#include "platform/video/ffmpeg_library.h"

namespace platform {
namespace {

// Owns one decoding run. FFmpeg keeps this object's address as the callbacks' opaque pointer, so
// it must not move while `io` exists. `bytes` is only a view; the caller's data has to outlive the
// run.
struct Decoding {
    std::span<const std::byte> bytes;
    std::size_t position = 0;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;

    // The format goes before `io`, which it reads through. With custom I/O, closing the format
    // leaves `io` to its owner.
    ~Decoding() {
        ffmpeg().av_frame_free(&frame);
        ffmpeg().av_packet_free(&packet);
        ffmpeg().avcodec_free_context(&codec);
        ffmpeg().avformat_close_input(&format);
        // avio_context_free does not free the buffer. It is taken from `io` because FFmpeg may
        // have replaced the one first handed over.
        if (io) ffmpeg().av_freep(&io->buffer);
        ffmpeg().avio_context_free(&io);
    }

    // Copies at most what is left: 150000 bytes asked for in pieces of 65536 give 65536, 65536 and
    // 18928, then AVERROR_EOF. The end needs that code, since a count of 0 does not mean end of
    // file here.
    static int read_packet(void* opaque, std::uint8_t* buffer, int size) {
        auto* self = static_cast<Decoding*>(opaque);
        const std::size_t left = self->bytes.size() - self->position;
        if (left == 0) return AVERROR_EOF;
        const std::size_t n = std::min(left, static_cast<std::size_t>(size));
        std::memcpy(buffer, self->bytes.data() + self->position, n);
        self->position += n;
        return static_cast<int>(n);
    }

    static std::int64_t seek(void* opaque, std::int64_t offset, int whence) {
        auto* self = static_cast<Decoding*>(opaque);
        const auto size = static_cast<std::int64_t>(self->bytes.size());
        std::int64_t base = 0;
        // AVSEEK_FORCE is a flag that may be added to any mode, so it is masked off before the
        // comparison. AVSEEK_SIZE asks for the length and must not move the position.
        switch (whence & ~AVSEEK_FORCE) {
            case AVSEEK_SIZE:
                return size;
            case SEEK_SET:
                break;
            case SEEK_CUR:
                base = static_cast<std::int64_t>(self->position);
                break;
            case SEEK_END:
                base = size;
                break;
            default:
                return AVERROR(EINVAL);
        }
        const std::int64_t target = base + offset;
        // A target equal to the size is allowed, and the next read then reports the end. Refusing
        // anything beyond keeps `position` <= size, without which the subtraction in read_packet
        // would wrap around.
        if (target < 0 || target > size) return AVERROR(EINVAL);
        self->position = static_cast<std::size_t>(target);
        return target;
    }
};

// Sample `i` of channel `c` in `frame`, as a float in -1..1; 0 for formats not decoded here.
float sample_at(const AVFrame* frame, int c, int i) {
    const auto fmt = static_cast<AVSampleFormat>(frame->format);
    const int channels = frame->ch_layout.nb_channels;
    const bool planar = fmt == AV_SAMPLE_FMT_FLTP || fmt == AV_SAMPLE_FMT_S16P ||
                        fmt == AV_SAMPLE_FMT_S32P || fmt == AV_SAMPLE_FMT_DBLP;
    // Planar formats keep each channel in its own plane; packed ones interleave all channels in
    // plane 0. For packed stereo, sample 10 of channel 1 is at index 10 * 2 + 1 = 21.
    const std::uint8_t* plane = frame->extended_data[planar ? c : 0];
    const int index = planar ? i : i * channels + c;
    float v = 0.0f;
    switch (fmt) {
        case AV_SAMPLE_FMT_FLT:
        case AV_SAMPLE_FMT_FLTP:
            v = reinterpret_cast<const float*>(plane)[index];
            break;
        case AV_SAMPLE_FMT_DBL:
        case AV_SAMPLE_FMT_DBLP:
            v = static_cast<float>(reinterpret_cast<const double*>(plane)[index]);
            break;
        case AV_SAMPLE_FMT_S16:
        case AV_SAMPLE_FMT_S16P:
            // Dividing by 32768 maps -32768 to -1.0 and 16384 to 0.5; 32767 stays just below 1.0.
            v = static_cast<float>(reinterpret_cast<const std::int16_t*>(plane)[index]) / 32768.0f;
            break;
        case AV_SAMPLE_FMT_S32:
        case AV_SAMPLE_FMT_S32P:
            v = static_cast<float>(
                static_cast<double>(reinterpret_cast<const std::int32_t*>(plane)[index]) /
                2147483648.0);
            break;
        default:
            return 0.0f;
    }
    // Kept finite and in range: the mixer sums samples.
    return v == v ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
}

}  // namespace

// The samples keep the stream's own rate: nothing is resampled, and the rate is not returned.
std::optional<std::vector<float>> decode_sound(std::span<const std::byte> bytes,
                                               std::string_view source, int channels,
                                               std::size_t max_samples, std::string& error) {
    auto fail = [&](const std::string& what) -> std::optional<std::vector<float>> {
        error = "audio file '" + std::string(source) + "': " + what;
        if (std::string detail = take_ffmpeg_detail(); !detail.empty())
            error += " (" + detail + ")";
        return std::nullopt;
    };
    std::string why;
    if (!ffmpeg_load(why)) return fail("cannot be decoded: " + why);
    capture_ffmpeg_messages();
    // Drops a message left by earlier work on this thread, which `fail` would otherwise attach to
    // this sound's error.
    take_ffmpeg_detail();

    Decoding d;
    d.bytes = bytes;
    constexpr int k_buffer = 64 * 1024;
    auto* buffer = static_cast<unsigned char*>(ffmpeg().av_malloc(k_buffer));
    if (!buffer) return fail("out of memory");
    d.io = ffmpeg().avio_alloc_context(buffer, k_buffer, 0, &d, &Decoding::read_packet, nullptr,
                                       &Decoding::seek);
    if (!d.io) {
        // No context took over the buffer, so the destructor cannot reach it and it is freed by
        // hand.
        ffmpeg().av_free(buffer);
        return fail("out of memory");
    }
    d.format = ffmpeg().avformat_alloc_context();
    if (!d.format) return fail("out of memory");
    d.format->pb = d.io;
    d.format->flags |= AVFMT_FLAG_CUSTOM_IO;
    const std::string name(source);
    // On failure FFmpeg frees the format context and nulls the pointer, so the destructor does not
    // free it again.
    int r = ffmpeg().avformat_open_input(&d.format, name.c_str(), nullptr, nullptr);
    if (r < 0) return fail("cannot be opened: " + ffmpeg_error_text(r));
    r = ffmpeg().avformat_find_stream_info(d.format, nullptr);
    if (r < 0) return fail("cannot be read: " + ffmpeg_error_text(r));
    take_ffmpeg_detail();
    const AVCodec* decoder = nullptr;
    const int stream_index =
        ffmpeg().av_find_best_stream(d.format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (stream_index < 0)
        return fail(stream_index == AVERROR_DECODER_NOT_FOUND ? "has no decoder for its sound"
                                                              : "has no audio stream");
    d.codec = ffmpeg().avcodec_alloc_context3(decoder);
    d.packet = ffmpeg().av_packet_alloc();
    d.frame = ffmpeg().av_frame_alloc();
    if (!d.codec || !d.packet || !d.frame) return fail("out of memory");
    r = ffmpeg().avcodec_parameters_to_context(d.codec,
                                               d.format->streams[stream_index]->codecpar);
    if (r < 0) return fail("has unusable codec parameters: " + ffmpeg_error_text(r));
    // Keeps decoding on the calling thread, the one whose messages are captured.
    d.codec->thread_count = 1;
    r = ffmpeg().avcodec_open2(d.codec, decoder, nullptr);
    if (r < 0) return fail("cannot start its decoder: " + ffmpeg_error_text(r));

    std::vector<float> out;
    bool input_done = false;
    // Frames are drained first, and a packet is read only when the decoder reports EAGAIN, that
    // is, when it needs more input.
    for (;;) {
        r = ffmpeg().avcodec_receive_frame(d.codec, d.frame);
        if (r == 0) {
            const int have = d.frame->ch_layout.nb_channels;
            if (have < 1) return fail("decodes to a frame without channels");
            // `max_samples` counts floats, not moments in time: 96000 in two channels is 48000
            // sample frames.
            for (int i = 0; i < d.frame->nb_samples && out.size() < max_samples; ++i)
                for (int c = 0; c < channels; ++c)
                    out.push_back(sample_at(d.frame, std::min(c, have - 1), i));
            ffmpeg().av_frame_unref(d.frame);
            if (out.size() >= max_samples) break;
            continue;
        }
        if (r == AVERROR_EOF) break;
        if (r != AVERROR(EAGAIN)) return fail("cannot be decoded: " + ffmpeg_error_text(r));
        // Guards against an endless loop should the decoder still ask for input after the end was
        // signalled.
        if (input_done) break;
        r = ffmpeg().av_read_frame(d.format, d.packet);
        if (r < 0) {
            input_done = true;
            // A null packet starts draining: the decoder gives out the frames it still holds, then
            // AVERROR_EOF.
            ffmpeg().avcodec_send_packet(d.codec, nullptr);
            continue;
        }
        if (d.packet->stream_index == stream_index) {
            r = ffmpeg().avcodec_send_packet(d.codec, d.packet);
            // The decoder holds its own reference to the data, so the packet is released before
            // the result is checked.
            ffmpeg().av_packet_unref(d.packet);
            if (r < 0 && r != AVERROR(EAGAIN))
                return fail("cannot be decoded: " + ffmpeg_error_text(r));
        } else {
            ffmpeg().av_packet_unref(d.packet);
        }
    }
    return out;
}

}  // namespace platform

/*
 * Reads a whole video file into memory, lets FFmpeg demux and decode it from there, and converts a
 * picture to RGBA only on request. Frames pass through two slots: decode_next fills the pending
 * one, take_pending moves it to the current one, and current_to_rgba reads the current one. A
 * caller can thus look at a frame's time before deciding to show it, while the earlier picture
 * stays available. Rewinding resets the demuxer, the decoder and the frame count together, since
 * the times depend on all three.
 */
#include "platform/video/video_decoder.h"

#include <algorithm>
#include <cstring>
#include <optional>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include "platform/assets/asset_reader.h"
#include "platform/video/ffmpeg_error.h"
#include "platform/video/ffmpeg_library.h"

namespace platform {

// Holds all FFmpeg state of one open file. `io` stores this object's address for its callbacks, so
// it lives behind a unique_ptr and must not be moved. It may be created only after ffmpeg_load
// succeeded, as its destructor calls through the function table.
struct Video_decoder::Impl {
    std::string path;
    // The whole file, read through the asset reader (it may lie in a pack); FFmpeg reads it
    // through `io`.
    std::string bytes;
    std::size_t position = 0;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    // `pending` is overwritten by the next decode_next; `current` changes only in take_pending.
    AVFrame* pending = nullptr;
    AVFrame* current = nullptr;
    SwsContext* sws = nullptr;
    int stream_index = -1;
    AVRational time_base{1, 1};
    // Timestamp of the stream's beginning in `time_base` units, subtracted so that times start at
    // 0.
    std::int64_t start_ts = 0;
    double frame_duration = 1.0 / 25.0;
    long long decoded = 0;  // frames since the start, for streams without timestamps
    bool input_done = false;
    std::string error;

    ~Impl() {
        ffmpeg().sws_freeContext(sws);
        ffmpeg().av_frame_free(&current);
        ffmpeg().av_frame_free(&pending);
        ffmpeg().av_packet_free(&packet);
        ffmpeg().avcodec_free_context(&codec);
        ffmpeg().avformat_close_input(&format);
        // The I/O buffer is released separately, through `io`, because FFmpeg may have swapped it
        // and avio_context_free leaves it alone. This comes after closing the format, which reads
        // through `io`.
        if (io) ffmpeg().av_freep(&io->buffer);
        ffmpeg().avio_context_free(&io);
    }

    // FFmpeg's read callback: hands over the next piece of `bytes` and moves `position` past it. A
    // short count is fine; the end must be reported as AVERROR_EOF, not 0.
    static int read_packet(void* opaque, std::uint8_t* buffer, int size) {
        auto* self = static_cast<Impl*>(opaque);
        const std::size_t left = self->bytes.size() - self->position;
        if (left == 0) return AVERROR_EOF;
        const std::size_t n = std::min(left, static_cast<std::size_t>(size));
        std::memcpy(buffer, self->bytes.data() + self->position, n);
        self->position += n;
        return static_cast<int>(n);
    }

    // FFmpeg's seek callback, which gives the demuxer random access, as needed for files with
    // their index at the end and for rewind. A refused target leaves `position` unchanged.
    static std::int64_t seek(void* opaque, std::int64_t offset, int whence) {
        auto* self = static_cast<Impl*>(opaque);
        const auto size = static_cast<std::int64_t>(self->bytes.size());
        std::int64_t base = 0;
        switch (whence & ~AVSEEK_FORCE) {
            case AVSEEK_SIZE:
                return size;
            case SEEK_SET:
                base = 0;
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
        // Keeps `position` within 0..size, which the unsigned subtraction in read_packet relies
        // on. With 1000 bytes, SEEK_END with offset -100 gives 900, while an offset of 1 is
        // refused.
        if (target < 0 || target > size) return AVERROR(EINVAL);
        self->position = static_cast<std::size_t>(target);
        return target;
    }

    // Records the error and returns false, so that callers can return its result directly. Taking
    // FFmpeg's detail also clears it, so it cannot turn up in a later error.
    bool fail(const std::string& what) {
        error = "video '" + path + "': " + what;
        if (std::string detail = take_ffmpeg_detail(); !detail.empty())
            error += " (" + detail + ")";
        return false;
    }

    bool open() {
        std::string why;
        std::optional<std::string> read = read_asset(path, &why, k_max_video_file_bytes);
        if (!read) {
            // The reader's text may already begin with the path; that prefix is cut so that the
            // path appears once.
            error = "video '" + path + "': cannot be opened: " +
                    (why.starts_with(path + ": ") ? why.substr(path.size() + 2) : why);
            return false;
        }
        // Must be in place before the format is opened, since opening already calls read_packet
        // and seek.
        bytes = std::move(*read);
        constexpr int k_buffer = 64 * 1024;
        auto* buffer = static_cast<unsigned char*>(ffmpeg().av_malloc(k_buffer));
        if (!buffer) return fail("out of memory");
        io =
            ffmpeg().avio_alloc_context(buffer, k_buffer, 0, this, &Impl::read_packet, nullptr, &Impl::seek);
        if (!io) {
            // `io` never took over the buffer, so the destructor would miss it.
            ffmpeg().av_free(buffer);
            return fail("out of memory");
        }
        format = ffmpeg().avformat_alloc_context();
        if (!format) return fail("out of memory");
        format->pb = io;
        // Tells FFmpeg that `io` belongs to the caller, so closing the format does not close it
        // too.
        format->flags |= AVFMT_FLAG_CUSTOM_IO;
        // avformat_open_input frees the context on failure.
        int r = ffmpeg().avformat_open_input(&format, path.c_str(), nullptr, nullptr);
        if (r < 0) return fail("cannot be opened: " + ffmpeg_error_text(r));
        r = ffmpeg().avformat_find_stream_info(format, nullptr);
        if (r < 0) return fail("cannot be read: " + ffmpeg_error_text(r));
        take_ffmpeg_detail();  // probing complaints that did not stop the file from opening
        const AVCodec* decoder = nullptr;
        stream_index = ffmpeg().av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
        if (stream_index < 0) {
            return fail(stream_index == AVERROR_DECODER_NOT_FOUND ? "has no decoder for its video"
                                                                  : "has no video stream");
        }
        AVStream* stream = format->streams[stream_index];
        codec = ffmpeg().avcodec_alloc_context3(decoder);
        packet = ffmpeg().av_packet_alloc();
        pending = ffmpeg().av_frame_alloc();
        current = ffmpeg().av_frame_alloc();
        if (!codec || !packet || !pending || !current) return fail("out of memory");
        r = ffmpeg().avcodec_parameters_to_context(codec, stream->codecpar);
        if (r < 0) return fail("has unusable codec parameters: " + ffmpeg_error_text(r));
        // Decoding stays on the calling thread, where FFmpeg's messages are captured.
        codec->thread_count = 1;
        r = ffmpeg().avcodec_open2(codec, decoder, nullptr);
        if (r < 0) return fail("cannot start its decoder: " + ffmpeg_error_text(r));
        // to_rgba sizes its output from these two values, so both must be positive.
        if (codec->width <= 0 || codec->height <= 0) return fail("has no frame size");
        time_base = stream->time_base;
        start_ts = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
        // The average rate is preferred, with r_frame_rate as the fallback. The duration is the
        // inverse: 30000/1001 frames per second give 1001/30000, about 0.0334 s. Without a usable
        // rate the default of 1/25 stays.
        AVRational rate =
            stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
        if (rate.num > 0 && rate.den > 0) frame_duration = av_q2d(av_inv_q(rate));
        return true;
    }

    // Asks the decoder for a frame first and feeds it packets only while it reports EAGAIN; one
    // packet need not yield one frame. `error` is cleared at the start, so false with an empty
    // `error` means a plain end.
    bool decode_next(double& pts) {
        error.clear();
        take_ffmpeg_detail();
        for (;;) {
            int r = ffmpeg().avcodec_receive_frame(codec, pending);
            if (r == 0) {
                std::int64_t ts = pending->best_effort_timestamp;
                // With a time base of 1/12800 and a start of 0, timestamp 512 is 0.04 s. Without
                // timestamps the count is used: after 50 frames at 1/25 s, the next is at 2.0 s.
                pts = ts == AV_NOPTS_VALUE ? static_cast<double>(decoded) * frame_duration
                                           : static_cast<double>(ts - start_ts) * av_q2d(time_base);
                ++decoded;
                return true;
            }
            if (r == AVERROR_EOF) return false;
            if (r != AVERROR(EAGAIN)) return fail("cannot be decoded: " + ffmpeg_error_text(r));
            if (input_done) return false;
            r = ffmpeg().av_read_frame(format, packet);
            if (r < 0) {
                // End of the file (or a read fault, which ends it too): drain the decoder.
                input_done = true;
                // The null packet makes the decoder release the frames it still holds back before
                // it reports AVERROR_EOF.
                ffmpeg().avcodec_send_packet(codec, nullptr);
                continue;
            }
            if (packet->stream_index == stream_index) {
                r = ffmpeg().avcodec_send_packet(codec, packet);
                // A damaged packet is skipped; the decoder picks up at the next good one.
                if (r < 0 && r != AVERROR_INVALIDDATA && r != AVERROR(EAGAIN)) {
                    ffmpeg().av_packet_unref(packet);
                    return fail("cannot be decoded: " + ffmpeg_error_text(r));
                }
            }
            // Also reached for packets of other streams; each must be released before the next
            // read reuses `packet`.
            ffmpeg().av_packet_unref(packet);
        }
    }

    bool rewind() {
        error.clear();
        take_ffmpeg_detail();
        // BACKWARD picks a seek point at or before the start, so the first frame is not skipped.
        // The second attempt accepts any position up to `start_ts`.
        int r = ffmpeg().av_seek_frame(format, stream_index, start_ts, AVSEEK_FLAG_BACKWARD);
        if (r < 0) r = ffmpeg().avformat_seek_file(format, stream_index, INT64_MIN, start_ts, start_ts, 0);
        if (r < 0) return fail("cannot be rewound: " + ffmpeg_error_text(r));
        // Drops frames buffered from the old position and ends draining; after the end of the
        // stream the decoder would otherwise accept no more packets.
        ffmpeg().avcodec_flush_buffers(codec);
        input_done = false;
        // Times of streams without timestamps are computed from this count, so it restarts with
        // the stream.
        decoded = 0;
        return true;
    }

    void to_rgba(std::vector<std::uint8_t>& out) {
        const int w = codec->width, h = codec->height;
        out.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
        // No frame has been taken yet: the output is fully transparent black at the right size.
        if (!current->data[0]) {
            std::fill(out.begin(), out.end(), std::uint8_t{0});
            return;
        }
        // Reuses the converter while size and format stay the same and replaces it when they
        // change. A frame whose size differs from the codec's is scaled to w × h, so it fits
        // `out`.
        sws = ffmpeg().sws_getCachedContext(sws, current->width, current->height,
                                   static_cast<AVPixelFormat>(current->format), w, h,
                                   AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!sws) {
            std::fill(out.begin(), out.end(), std::uint8_t{0});
            return;
        }
        std::uint8_t* dst[4] = {out.data(), nullptr, nullptr, nullptr};
        // Rows are tightly packed: a width of 640 gives 2560 bytes per row.
        int dst_stride[4] = {w * 4, 0, 0, 0};
        ffmpeg().sws_scale(sws, current->data, current->linesize, 0, current->height, dst, dst_stride);
    }
};

Video_decoder::Video_decoder(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because the header only declares Impl, and unique_ptr needs the complete type to
// delete it.
Video_decoder::~Video_decoder() = default;

std::unique_ptr<Video_decoder> Video_decoder::open(const std::filesystem::path& path,
                                                   std::string& error) {
    // The function table must be filled before Impl exists. On failure `error` holds the loader's
    // reason, which is then prefixed with the path.
    if (!ffmpeg_load(error)) {
        error = "video '" + path.string() + "': " + error;
        return nullptr;
    }
    capture_ffmpeg_messages();
    auto impl = std::make_unique<Impl>();
    impl->path = path.string();
    if (!impl->open()) {
        error = impl->error;
        return nullptr;
    }
    error.clear();
    return std::unique_ptr<Video_decoder>(new Video_decoder(std::move(impl)));
}

int Video_decoder::width() const {
    return impl_->codec->width;
}
int Video_decoder::height() const {
    return impl_->codec->height;
}
double Video_decoder::frame_duration() const {
    return impl_->frame_duration;
}

double Video_decoder::stated_length() const {
    AVStream* s = impl_->format->streams[impl_->stream_index];
    // The stream's own duration counts in its time base, so 128000 at 1/12800 is 10 s. The
    // container's duration, used when that is missing, counts in units of AV_TIME_BASE, a
    // millionth of a second.
    if (s->duration > 0) return static_cast<double>(s->duration) * av_q2d(s->time_base);
    if (impl_->format->duration > 0)
        return static_cast<double>(impl_->format->duration) / AV_TIME_BASE;
    return 0;
}

bool Video_decoder::decode_next(double& pts) {
    return impl_->decode_next(pts);
}

void Video_decoder::take_pending() {
    // av_frame_move_ref overwrites its target without releasing it, so the old picture is released
    // first. The move copies no pixels and leaves `pending` empty for the next decode.
    ffmpeg().av_frame_unref(impl_->current);
    ffmpeg().av_frame_move_ref(impl_->current, impl_->pending);
}

void Video_decoder::current_to_rgba(std::vector<std::uint8_t>& out) {
    impl_->to_rgba(out);
}
bool Video_decoder::rewind() {
    return impl_->rewind();
}
const std::string& Video_decoder::error() const {
    return impl_->error;
}

}  // namespace platform

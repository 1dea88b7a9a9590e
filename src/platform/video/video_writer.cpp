/*
 * Encodes RGBA frames as MPEG-4 video and writes them into a container chosen by the file's
 * extension. create loads FFmpeg and opens everything up to the container's header; write_frame
 * converts one picture to YUV and passes it to send, which writes out the packets the encoder
 * returns. finish must come last: it flushes the encoder and writes the trailer, and a writer
 * destroyed without it closes the file with neither done. The pointers behind ffmpeg() are set
 * here because create makes an Impl only after ffmpeg_load succeeded.
 */
#include "platform/video/video_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include "platform/video/ffmpeg_error.h"
#include "platform/video/ffmpeg_library.h"

namespace platform {

struct Video_writer::Impl {
    std::string path;
    int width = 0, height = 0;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* sws = nullptr;
    std::int64_t next_pts = 0;
    bool file_open = false;
    bool finished = false;
    std::string error;

    // Serves a half-opened writer too. The file is closed first, as its handle `pb` lives in the
    // format context freed last.
    ~Impl() {
        if (file_open) ffmpeg().avio_closep(&format->pb);
        ffmpeg().sws_freeContext(sws);
        ffmpeg().av_packet_free(&packet);
        ffmpeg().av_frame_free(&frame);
        ffmpeg().avcodec_free_context(&codec);
        ffmpeg().avformat_free_context(format);
    }

    bool fail(const std::string& what) {
        error = "video '" + path + "': " + what;
        if (std::string detail = take_ffmpeg_detail(); !detail.empty())
            error += " (" + detail + ")";
        return false;
    }

    bool open(int fps, int bit_rate) {
        // YUV420P stores colour at half the width and height (640x360 has 320x180 colour samples),
        // so odd sizes are refused.
        if (width <= 0 || height <= 0 || width % 2 || height % 2 || fps <= 0 || bit_rate <= 0)
            return fail("needs an even positive frame size, a frame rate and a bit rate");
        int r = ffmpeg().avformat_alloc_output_context2(&format, nullptr, nullptr, path.c_str());
        if (r < 0 || !format)
            return fail("has no container for its extension: " + ffmpeg_error_text(r));
        // Keeps changing data such as dates and the muxer's version out of the file.
        format->flags |= AVFMT_FLAG_BITEXACT;
        const AVCodec* encoder = ffmpeg().avcodec_find_encoder(AV_CODEC_ID_MPEG4);
        if (!encoder) return fail("cannot be written: this FFmpeg has no MPEG-4 encoder");
        stream = ffmpeg().avformat_new_stream(format, nullptr);
        codec = ffmpeg().avcodec_alloc_context3(encoder);
        frame = ffmpeg().av_frame_alloc();
        packet = ffmpeg().av_packet_alloc();
        if (!stream || !codec || !frame || !packet) return fail("out of memory");
        codec->width = width;
        codec->height = height;
        // One tick is one frame, so write_frame can simply count: at 25 frames a second, pts 50 is
        // 2 s.
        codec->time_base = AVRational{1, fps};
        codec->framerate = AVRational{fps, 1};
        codec->pix_fmt = AV_PIX_FMT_YUV420P;
        codec->bit_rate = bit_rate;
        // A key frame at least once a second; without B-frames packets leave in the order the
        // frames came.
        codec->gop_size = fps;
        codec->max_b_frames = 0;
        codec->thread_count = 1;
        codec->flags |= AV_CODEC_FLAG_BITEXACT;
        // Such containers keep the codec's setup data in their header instead of the stream; the
        // encoder must know before it is opened.
        if (format->oformat->flags & AVFMT_GLOBALHEADER)
            codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        r = ffmpeg().avcodec_open2(codec, encoder, nullptr);
        if (r < 0) return fail("cannot start the encoder: " + ffmpeg_error_text(r));
        // Comes after avcodec_open2, which fills in the setup data copied here.
        r = ffmpeg().avcodec_parameters_from_context(stream->codecpar, codec);
        if (r < 0) return fail("cannot set the stream up: " + ffmpeg_error_text(r));
        // Only a wish: avformat_write_header may choose another time base, so send rescales.
        stream->time_base = codec->time_base;
        stream->avg_frame_rate = codec->framerate;
        frame->format = codec->pix_fmt;
        frame->width = width;
        frame->height = height;
        r = ffmpeg().av_frame_get_buffer(frame, 0);
        if (r < 0) return fail("out of memory: " + ffmpeg_error_text(r));
        sws = ffmpeg().sws_getContext(width, height, AV_PIX_FMT_RGBA, width, height, AV_PIX_FMT_YUV420P,
                             SWS_BILINEAR | SWS_ACCURATE_RND | SWS_BITEXACT, nullptr, nullptr,
                             nullptr);
        if (!sws) return fail("cannot convert RGBA frames");
        // Formats with AVFMT_NOFILE do their own output; `file_open` marks that pb is ours to
        // close.
        if (!(format->oformat->flags & AVFMT_NOFILE)) {
            r = ffmpeg().avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE);
            if (r < 0) return fail("cannot be created: " + ffmpeg_error_text(r));
            file_open = true;
        }
        r = ffmpeg().avformat_write_header(format, nullptr);
        if (r < 0) return fail("cannot be written: " + ffmpeg_error_text(r));
        return true;
    }

    // Sends `f` (null: flush) and writes every packet the encoder gives back.
    bool send(AVFrame* f) {
        int r = ffmpeg().avcodec_send_frame(codec, f);
        if (r < 0) return fail("cannot be encoded: " + ffmpeg_error_text(r));
        for (;;) {
            r = ffmpeg().avcodec_receive_packet(codec, packet);
            // EAGAIN means the encoder wants another frame first, AVERROR_EOF that a flush is
            // complete; neither is a fault.
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
            if (r < 0) return fail("cannot be encoded: " + ffmpeg_error_text(r));
            // From 1/25 to a muxer's 1/12800, pts 3 becomes 1536.
            ffmpeg().av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            r = ffmpeg().av_interleaved_write_frame(format, packet);
            if (r < 0) return fail("cannot be written: " + ffmpeg_error_text(r));
        }
    }
};

Video_writer::Video_writer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Video_writer::~Video_writer() = default;

std::unique_ptr<Video_writer> Video_writer::create(const std::filesystem::path& path, int width,
                                                   int height, int fps, int bit_rate,
                                                   std::string& error) {
    if (!ffmpeg_load(error)) {
        error = "video '" + path.string() + "': " + error;
        return nullptr;
    }
    capture_ffmpeg_messages();
    auto impl = std::make_unique<Impl>();
    impl->path = path.string();
    impl->width = width;
    impl->height = height;
    if (!impl->open(fps, bit_rate)) {
        error = impl->error;
        return nullptr;
    }
    error.clear();
    return std::unique_ptr<Video_writer>(new Video_writer(std::move(impl)));
}

bool Video_writer::write_frame(std::span<const std::uint8_t> rgba) {
    Impl& w = *impl_;
    if (w.finished) return w.fail("is already finished");
    const std::size_t expected =
        static_cast<std::size_t>(w.width) * static_cast<std::size_t>(w.height) * 4;
    if (rgba.size() != expected)
        return w.fail("got a frame of " + std::to_string(rgba.size()) + " bytes where " +
                      std::to_string(expected) + " are expected");
    // The encoder may still hold the last picture's buffer; this gives the frame a new one then,
    // so that writing does not alter it.
    int r = ffmpeg().av_frame_make_writable(w.frame);
    if (r < 0) return w.fail("out of memory: " + ffmpeg_error_text(r));
    const std::uint8_t* src[4] = {rgba.data(), nullptr, nullptr, nullptr};
    const int src_stride[4] = {w.width * 4, 0, 0, 0};
    ffmpeg().sws_scale(w.sws, src, src_stride, 0, w.height, w.frame->data, w.frame->linesize);
    w.frame->pts = w.next_pts++;
    return w.send(w.frame);
}

bool Video_writer::finish() {
    Impl& w = *impl_;
    if (w.finished) return true;
    // Set before the flush: a flushed encoder takes no more frames, so write_frame refuses them
    // from now on, whatever the flush gives.
    w.finished = true;
    if (!w.send(nullptr)) return false;
    int r = ffmpeg().av_write_trailer(w.format);
    if (r < 0) return w.fail("cannot be finished: " + ffmpeg_error_text(r));
    if (w.file_open) {
        ffmpeg().avio_closep(&w.format->pb);
        // Otherwise the destructor would close the file again.
        w.file_open = false;
    }
    return true;
}

const std::string& Video_writer::error() const {
    return impl_->error;
}

}  // namespace platform

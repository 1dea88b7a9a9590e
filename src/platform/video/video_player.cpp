/*
 * Keeps a decoder one frame ahead of a clock: time_ grows by each engine frame's time, and advance
 * takes over every pending frame that has come due and converts the last of them to pixels.
 * prepare, or play through it, opens the decoder, and restart brings it to the first frame, which
 * at_start_ records so that play need not rewind again. Faults end in release, which drops the
 * decoder and leaves the player unprepared.
 */
#include "platform/video/video_player.h"

#include "platform/base/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/video/video_decoder.h"

namespace platform {
namespace {
// Frame times are compared with this slack, so that a frame due at exactly the current time
// (up to rounding of the summed frame times) is shown.
constexpr double k_slack = 1e-9;
// More wraps than this in one frame means a clip too short to matter; it is then stopped.
constexpr int k_max_wraps_per_frame = 1000;
}  // namespace

Video_player::Video_player() = default;
Video_player::~Video_player() = default;

void Video_player::set_clip(std::shared_ptr<const Video_clip> clip) {
    // Clips are compared as objects: another clip made from the same file still resets the player.
    if (clip == clip_) return;
    clip_ = std::move(clip);
    release();
    error_.clear();
    logged_error_.clear();
}

void Video_player::release() {
    decoder_.reset();
    pixels_.clear();
    width_ = height_ = 0;
    frame_index_ = -1;
    time_ = 0;
    pending_ = stream_ended_ = playing_ = at_start_ = false;
}

// `message` is a copy because callers pass decoder_->error(), which release() destroys. A repeat
// of the last logged message is not logged again, so playing a broken clip over and over gives one
// line.
void Video_player::fault(std::string message) {
    release();
    if (message != logged_error_) {
        log_error(message);
        logged_error_ = message;
    }
    error_ = std::move(message);
}

void Video_player::prepare() {
    if (decoder_) return;
    if (!clip_) {
        fault("video player on '" + object().name() + "': no clip to prepare");
        return;
    }
    std::string error;
    decoder_ = Video_decoder::open(clip_->path(), error);
    if (!decoder_) {
        fault(error);
        return;
    }
    width_ = decoder_->width();
    height_ = decoder_->height();
    if (restart()) error_.clear();
}

bool Video_player::restart() {
    // A fresh decoder (frame_index_ still -1) already stands at the start and needs no rewind.
    if (frame_index_ >= 0 && !decoder_->rewind()) {
        fault(decoder_->error());
        return false;
    }
    time_ = 0;
    pending_ = stream_ended_ = false;
    double pts = 0;
    if (!decoder_->decode_next(pts)) {
        std::string why = decoder_->error();
        fault(why.empty() ? "video '" + clip_->path().string() + "': has no frames" : why);
        return false;
    }
    decoder_->take_pending();
    last_pts_ = pts;
    frame_index_ = 0;
    at_start_ = true;
    show_current();
    return true;
}

void Video_player::show_current() {
    decoder_->current_to_rgba(pixels_);
    ++frame_serial_;
}

void Video_player::play() {
    if (playing_ || !is_active_and_enabled()) return;
    prepare();
    if (!decoder_) return;
    if (!at_start_ && !restart()) return;
    at_start_ = false;
    playing_ = true;
    started_frame_ = engine().time().frame;
}

void Video_player::stop() {
    playing_ = false;
    play_pending_ = false;
    if (decoder_ && !at_start_) restart();
}

double Video_player::frame_duration() const {
    return decoder_ ? decoder_->frame_duration() : 0;
}

// At 25 frames a second, a step of 0.1 s from time 0 takes the frames at 0.04 and 0.08 and leaves
// the one at 0.12 pending; only the 0.08 one is converted.
void Video_player::advance(double seconds) {
    time_ += seconds;
    bool changed = false;
    int wraps = 0;
    for (;;) {
        if (!pending_ && !stream_ended_) {
            if (decoder_->decode_next(pending_pts_)) {
                pending_ = true;
            } else if (!decoder_->error().empty()) {
                fault(decoder_->error());
                return;
            } else {
                stream_ended_ = true;
            }
        }
        if (pending_ && pending_pts_ <= time_ + k_slack) {
            decoder_->take_pending();
            pending_ = false;
            last_pts_ = pending_pts_;
            ++frame_index_;
            changed = true;
            continue;
        }
        if (!stream_ended_) break;
        const double end = last_pts_ + decoder_->frame_duration();
        if (time_ + k_slack < end) break;
        if (!looping) {
            playing_ = false;
            break;
        }
        if (++wraps > k_max_wraps_per_frame) {
            fault("video '" + clip_->path().string() + "': too short to loop");
            return;
        }
        // Time past the end carries into the next round: an end at 0.08 and time 0.1 start it at
        // 0.02.
        const double rest = time_ - end;
        if (!restart()) return;  // shows the first frame again
        at_start_ = false;
        changed = false;
        time_ = rest;
    }
    if (changed) show_current();
}

void Video_player::update() {
    // Without a clip nothing is played, as play() would report a fault.
    if (play_pending_) {
        play_pending_ = false;
        if (clip_) play();
        return;
    }
    // The frame in which play() ran shows the first picture and adds no time.
    if (!playing_ || started_frame_ == engine().time().frame) return;
    advance(engine().time().frame_time);
}

void Video_player::on_enable() {
    play_pending_ = play_on_awake;
}

void Video_player::on_disable() {
    // Rewound at the next play(); not here, since disabling also comes with destruction.
    playing_ = false;
    play_pending_ = false;
}

void Video_player::on_destroy() {
    release();
}

}  // namespace platform

/*
 * Keeps a source's clip, volume and loop setting and forwards them to one mixer channel, which
 * does the playing. on_create opens the channel and on_destroy closes it. Outside that span mixer_
 * is null: setters only store their value and playback calls do nothing.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/scene/engine.h"

namespace platform {

void Audio_source::set_clip(std::shared_ptr<const Audio_clip> clip) {
    if (clip == clip_) return;
    clip_ = std::move(clip);
    if (mixer_) mixer_->stop_main(channel_);
}

void Audio_source::set_volume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (mixer_) mixer_->set_volume(channel_, volume_);
}

void Audio_source::set_loop(bool loop) {
    loop_ = loop;
    if (mixer_) mixer_->set_loop(channel_, loop_);
}

void Audio_source::play() {
    if (!clip_ || !can_play()) return;
    mixer_->play(channel_, clip_, loop_);
}

void Audio_source::play_one_shot(std::shared_ptr<const Audio_clip> clip, float volume_scale) {
    if (!clip || !can_play()) return;
    mixer_->play_one_shot(channel_, std::move(clip), volume_scale);
}

void Audio_source::stop() {
    if (mixer_) mixer_->stop(channel_);
}

bool Audio_source::is_playing() const {
    return mixer_ && mixer_->is_playing(channel_);
}

void Audio_source::on_create() {
    mixer_ = &engine().subsystem<Mixer>();
    channel_ = mixer_->open_channel();
    // A volume set before creation reaches the channel here; loop needs no such step, as play()
    // passes it at each start.
    mixer_->set_volume(channel_, volume_);
}

void Audio_source::on_enable() {
    if (play_on_awake) play();
}

void Audio_source::on_disable() {
    stop();
}

void Audio_source::on_destroy() {
    if (!mixer_) return;
    mixer_->close_channel(channel_);
    mixer_ = nullptr;
}

}  // namespace platform

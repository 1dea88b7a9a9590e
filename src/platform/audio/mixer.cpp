/*
 * Mixes the voices of all channels into one stereo float stream and keeps their positions moving
 * whether or not a sound card is open. With a card, its thread calls mix; without one, end_frame
 * works out how many frames the engine's clock has made due and either mixes them for capture or
 * only moves the positions on. Both paths meet in run_voices, which holds mutex_, as do the calls
 * that change channels. The clip cache, capture buffer and null device counters are touched
 * without that lock, so their callers belong on the thread that runs end_frame.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"
#include "platform/assets/media_paths.h"
#include "platform/audio/audio_device.h"
#include "platform/scene/engine_assets.h"

namespace platform {

Mixer::Mixer(Engine& engine) : Subsystem(engine), null_start_time_(engine.time().unscaled_time) {}

Mixer::~Mixer() {
    // The sound card's thread must be gone before the channels go.
    device_.reset();
}

bool Mixer::open_sound_card() {
    if (device_) return true;
    Audio_device_result r = open_sdl_audio_device(*this);
    if (!r.device) {
        log_warning("audio: no sound card (" + r.error + "); mixing without output");
        return false;
    }
    // From here end_frame no longer pulls the null device, so only the card's thread moves the
    // voices on.
    device_ = std::move(r.device);
    return true;
}

void Mixer::close_sound_card() {
    if (!device_) return;
    device_.reset();
    // The null device takes over from now; what was mixed before is not pulled again.
    null_start_time_ = engine().time().unscaled_time;
    null_frames_pulled_ = 0;
}

void Mixer::set_capture(bool on) {
    capture_ = on;
    if (!on) captured_.clear();
}

std::vector<float> Mixer::take_output() {
    return std::exchange(captured_, {});
}

void Mixer::set_record_starts(bool on) {
    std::lock_guard lock(mutex_);
    record_starts_ = on;
    if (!on) starts_.clear();
}

std::vector<Mixer::Start> Mixer::take_starts() {
    std::lock_guard lock(mutex_);
    return std::exchange(starts_, {});
}

std::shared_ptr<const Audio_clip> Mixer::clip(std::string_view name) {
    std::string key(name);
    if (auto it = clips_.find(key); it != clips_.end()) return it->second;
    Audio_clip_result r = load_audio_asset(media_root(&engine()), name);
    if (!r) log_error(r.error);
    // A failed load is stored too, as null, so later requests for the name neither read the file
    // nor log again.
    clips_.emplace(key, r.clip);
    return r.clip;
}

void Mixer::release_unused() {
    // A count of 1 is the cache's own reference; a voice still playing holds another and keeps its
    // clip here. Null entries count 0 and go as well, so a failed name is tried again.
    std::erase_if(clips_, [](const auto& entry) { return entry.second.use_count() <= 1; });
}

// --- Channels ------------------------------------------------------------------------------

Mixer::Channel* Mixer::find(Channel_id id) {
    // Takes no lock itself: callers already hold mutex_, and the pointer is good only until they
    // release it, since close_channel may erase the entry.
    auto it = channels_.find(id);
    return it == channels_.end() ? nullptr : &it->second;
}

const Mixer::Channel* Mixer::find(Channel_id id) const {
    auto it = channels_.find(id);
    return it == channels_.end() ? nullptr : &it->second;
}

Mixer::Channel_id Mixer::open_channel() {
    std::lock_guard lock(mutex_);
    Channel_id id = next_channel_++;
    channels_.emplace(id, Channel{});
    return id;
}

void Mixer::close_channel(Channel_id id) {
    std::lock_guard lock(mutex_);
    channels_.erase(id);
}

void Mixer::set_volume(Channel_id id, float volume) {
    std::lock_guard lock(mutex_);
    if (Channel* c = find(id)) c->volume = std::clamp(volume, 0.0f, 1.0f);
}

void Mixer::set_loop(Channel_id id, bool loop) {
    std::lock_guard lock(mutex_);
    if (Channel* c = find(id)) c->main.loop = loop;
}

void Mixer::play(Channel_id id, std::shared_ptr<const Audio_clip> clip, bool loop) {
    std::lock_guard lock(mutex_);
    Channel* c = find(id);
    if (!c) return;
    // Must come before the next line, which moves clip away.
    if (record_starts_ && clip) starts_.push_back({clip->name(), c->volume});
    // A null clip ends the main sound. The channel's volume is not stored in the voice but applied
    // at mixing, so set_volume also changes sounds already playing.
    c->main = Voice{std::move(clip), 0, 1, loop};
    c->main_playing = c->main.clip != nullptr;
}

void Mixer::play_one_shot(Channel_id id, std::shared_ptr<const Audio_clip> clip, float gain) {
    if (!clip) return;
    std::lock_guard lock(mutex_);
    if (Channel* c = find(id)) {
        // Records the loudness at the start: volume 0.5 and gain 0.4 give 0.2.
        if (record_starts_) starts_.push_back({clip->name(), c->volume * std::max(0.0f, gain)});
        c->one_shots.push_back(Voice{std::move(clip), 0, std::max(0.0f, gain), false});
    }
}

void Mixer::stop_main(Channel_id id) {
    std::lock_guard lock(mutex_);
    if (Channel* c = find(id)) {
        c->main_playing = false;
        c->main.clip.reset();
    }
}

void Mixer::stop(Channel_id id) {
    std::lock_guard lock(mutex_);
    if (Channel* c = find(id)) {
        c->main_playing = false;
        c->main.clip.reset();
        c->one_shots.clear();
    }
}

bool Mixer::is_playing(Channel_id id) const {
    std::lock_guard lock(mutex_);
    const Channel* c = find(id);
    return c && (c->main_playing || !c->one_shots.empty());
}

bool Mixer::is_main_playing(Channel_id id) const {
    std::lock_guard lock(mutex_);
    const Channel* c = find(id);
    return c && c->main_playing;
}

// --- Mixing --------------------------------------------------------------------------------

bool Mixer::mix_voice(Voice& v, float gain, float* out, std::size_t frames) {
    const Audio_clip& clip = *v.clip;
    const std::size_t n = clip.frames();
    if (n == 0) return false;
    const std::size_t ch = static_cast<std::size_t>(clip.channels());
    // Linear interpolation at the mixer's rate; a clip at that rate is copied sample for sample.
    const double step = static_cast<double>(clip.sample_rate()) / Mixer::k_sample_rate;
    // Positions count clip frames, not output frames: a clip at half the mixer's rate has step 0.5
    // and lasts twice as many output frames as it has frames.
    const double end = static_cast<double>(n);
    if (!out) {
        // The same steps as below, so that the position comes out bit for bit the same.
        for (std::size_t f = 0; f < frames; ++f) {
            if (v.position >= end) {
                if (!v.loop) return false;
                // Keeps the overshoot so that the loop stays in time: in a clip of 100 frames,
                // position 100.5 becomes 0.5, not 0.
                v.position = std::fmod(v.position, end);
            }
            v.position += step;
        }
        return v.loop || v.position < end;
    }
    // Asked for only here: a clip's samples are decoded when it is first mixed.
    const std::vector<float>& samples = clip.samples();
    // Ends the voice when decoding gave too few samples; the loop below would otherwise read past
    // the end.
    if (samples.size() < n * ch) return false;
    const float* s = samples.data();
    for (std::size_t f = 0; f < frames; ++f) {
        if (v.position >= end) {
            if (!v.loop) return false;
            v.position = std::fmod(v.position, end);
        }
        // Position 2.25 gives i = 2 and frac = 0.25, so samples 0.2 and 0.6 blend to 0.3.
        const std::size_t i = static_cast<std::size_t>(v.position);
        const float frac = static_cast<float>(v.position - static_cast<double>(i));
        std::size_t j = i + 1;
        // After the last frame a loop blends into its first one, while a single play holds the
        // last value.
        if (j >= n) j = v.loop ? 0 : i;
        const float l0 = s[i * ch], l1 = s[j * ch];
        const float left = l0 + (l1 - l0) * frac;
        float right = left;
        if (ch == 2) {
            const float r0 = s[i * ch + 1], r1 = s[j * ch + 1];
            right = r0 + (r1 - r0) * frac;
        }
        out[2 * f] += left * gain;
        out[2 * f + 1] += right * gain;
        v.position += step;
    }
    // Reports the end in the same block that reaches it, so a finished voice does not linger until
    // the next one.
    return v.loop || v.position < end;
}

void Mixer::run_voices(float* out, std::size_t frames) {
    // Held for the whole block, so a channel call takes effect between blocks, not inside one.
    std::lock_guard lock(mutex_);
    for (auto& entry : channels_) {
        Channel& c = entry.second;
        if (c.main_playing && !mix_voice(c.main, c.volume, out, frames)) {
            c.main_playing = false;
            c.main.clip.reset();
        }
        // The test itself does the mixing: a one-shot has added its last frames by the time it is
        // removed.
        std::erase_if(c.one_shots,
                      [&](Voice& v) { return !mix_voice(v, c.volume * v.gain, out, frames); });
    }
}

void Mixer::mix(float* out, std::size_t frames) {
    // Voices add to the buffer, so it must start at zero.
    std::fill(out, out + 2 * frames, 0.0f);
    run_voices(out, frames);
    // Clamped only after all voices are summed: 0.8 + 0.7 becomes 1, yet 0.8 + 0.7 - 0.6 stays
    // 0.9.
    for (std::size_t i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void Mixer::advance(std::size_t frames) {
    run_voices(nullptr, frames);
}

void Mixer::pull_null_device() {
    // Counts from the start time rather than per engine frame, so fractions are not lost: at 100.6
    // frames each, three pulls give 100, 101 and 100. The 1e-6 keeps a product just under a whole
    // number from losing a frame.
    const double elapsed = engine().time().unscaled_time - null_start_time_;
    const long long due =
        static_cast<long long>(std::floor(elapsed * k_sample_rate + 1e-6)) - null_frames_pulled_;
    if (due <= 0) return;
    null_frames_pulled_ += due;
    const std::size_t frames = static_cast<std::size_t>(due);
    if (!capture_) {
        advance(frames);
        return;
    }
    scratch_.resize(2 * frames);
    mix(scratch_.data(), frames);
    captured_.insert(captured_.end(), scratch_.begin(), scratch_.end());
}

void Mixer::end_frame() {
    // Checked first, so that the null device takes over in this same call; its start time is then
    // now, and nothing is due until the clock moves.
    if (device_ && device_->lost()) {
        log_warning("audio: the sound card stopped; mixing without output");
        close_sound_card();
    }
    if (!device_) pull_null_device();
}

}  // namespace platform

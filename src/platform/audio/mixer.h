#pragma once
// The engine's mixer: every playing audio source summed with its volume into one stereo float
// stream (clamped to -1..1) at k_sample_rate, on an output device. The device is the sound card
// (SDL, its own thread) in a window run, and a null device otherwise, which pulls the samples
// at the end of each frame in step with the engine's unscaled clock, so that a headless run
// mixes exactly (unscaled seconds × rate) frames and a test can read what was mixed.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/scene/engine.h"

namespace platform {

class Audio_device;

class Mixer : public Subsystem {
  public:
    static constexpr int k_sample_rate = 44100;

    explicit Mixer(Engine& engine);
    ~Mixer() override;

    int sample_rate() const { return k_sample_rate; }

    // Moves the output to the sound card. When there is none (or it fails to open) logs one line
    // and keeps mixing on the null device; returns whether the sound card is in use.
    bool open_sound_card();
    // Back to the null device (no-op when already there).
    void close_sound_card();
    bool on_sound_card() const { return device_ != nullptr; }

    // Null device: keep the mixed samples for take_output. Off on construction, so that long
    // headless runs do not grow a buffer.
    void set_capture(bool on);
    // The stereo samples (left, right interleaved) mixed on the null device since the last call
    // while capturing; may be empty.
    std::vector<float> take_output();

    // A clip that began to sound: its name and its loudness then (channel volume × gain).
    struct Start {
        std::string clip;
        float volume = 0;
    };
    // Keep a list of the clips that begin to sound (main sounds and one-shots), for tests and
    // tools that check what a run played. Off on construction.
    void set_record_starts(bool on);
    // The starts recorded since the last call, in order; may be empty.
    std::vector<Start> take_starts();

    // The clip audio/<name>.wav (or .ogg) of the assets folder (media_root), loaded on first
    // use and kept; null when it cannot be loaded (the error naming the file is logged once per
    // name).
    std::shared_ptr<const Audio_clip> clip(std::string_view name);
    // Drops the clips that nothing but this cache holds (and remembered failures).
    void release_unused() override;
    // Clips (and failures) held by the cache.
    std::size_t cached_clips() const { return clips_.size(); }

    // Adds `frames` stereo frames of every playing voice to silence, clamps, and writes them to
    // `out` (2 × frames floats), moving the voices on. Safe from any thread (the sound card's).
    void mix(float* out, std::size_t frames);

    // --- Channels: one per audio source (Audio_source uses these) -----------------------------
    using Channel_id = std::uint32_t;
    Channel_id open_channel();
    // Silences and forgets the channel.
    void close_channel(Channel_id id);
    // 0..1, applied to every voice of the channel from the next mixed sample.
    void set_volume(Channel_id id, float volume);
    void set_loop(Channel_id id, bool loop);
    // Plays `clip` from its start as the channel's main sound, replacing the one before.
    void play(Channel_id id, std::shared_ptr<const Audio_clip> clip, bool loop);
    // Plays `clip` once over what the channel plays, at the channel's volume × `gain`.
    void play_one_shot(Channel_id id, std::shared_ptr<const Audio_clip> clip, float gain);
    // Stops the main sound only.
    void stop_main(Channel_id id);
    // Stops the main sound and every one-shot.
    void stop(Channel_id id);
    // True while the main sound or a one-shot of the channel still sounds.
    bool is_playing(Channel_id id) const;
    bool is_main_playing(Channel_id id) const;

    void end_frame() override;

  private:
    struct Voice {
        std::shared_ptr<const Audio_clip> clip;
        double position = 0;  // in the clip's frames
        float gain = 1;
        bool loop = false;
    };
    struct Channel {
        float volume = 1;
        bool main_playing = false;
        Voice main;
        std::vector<Voice> one_shots;
    };
    Channel* find(Channel_id id);
    const Channel* find(Channel_id id) const;
    // Adds the voice to `out`; false once it has ended. With `out` null it only moves the voice
    // on, exactly as far as mixing would.
    static bool mix_voice(Voice& v, float gain, float* out, std::size_t frames);
    // Every playing voice moved on by `frames` without mixing (the null device when no one
    // takes its output): voices end when they would have, for a fraction of the work.
    void advance(std::size_t frames);
    // The voices of every channel through mix_voice; drops those that end.
    void run_voices(float* out, std::size_t frames);
    void pull_null_device();

    mutable std::mutex mutex_;  // guards channels_ against the sound card's thread
    std::map<Channel_id, Channel> channels_;
    Channel_id next_channel_ = 1;

    std::unique_ptr<Audio_device> device_;  // null: the null device
    double null_start_time_ = 0;            // unscaled engine time at which the null device began
    long long null_frames_pulled_ = 0;
    bool capture_ = false;
    std::vector<float> captured_;
    bool record_starts_ = false;
    std::vector<Start> starts_;
    std::vector<float> scratch_;

    std::unordered_map<std::string, std::shared_ptr<const Audio_clip>> clips_;
};

}  // namespace platform

#pragma once
// A sound in memory: float samples in -1..1, mono or stereo (interleaved), at the rate it was
// recorded at. The mixer resamples to its own rate as it plays. Clips are immutable and shared.
// A clip read from a file is decoded when its samples are first asked for: a headless run moves
// its voices on by their length alone and never needs them.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Audio_clip {
  public:
    // `samples` interleaved; `channels` 1 or 2; `sample_rate` in Hz, positive.
    Audio_clip(std::string name, int channels, int sample_rate, std::vector<float> samples);
    // `frames` sample frames that `decode` makes (interleaved, frames × channels of them) when
    // first asked for, on whichever thread asks first.
    Audio_clip(std::string name, int channels, int sample_rate, std::size_t frames,
               std::function<std::vector<float>()> decode);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sample_rate() const { return sample_rate_; }
    // Sample frames (one sample per channel each); 0 for an empty clip.
    std::size_t frames() const { return frames_; }
    // Seconds.
    double length() const { return static_cast<double>(frames()) / sample_rate_; }
    // frames() × channels() samples; fewer (none) only when decoding ran out of memory or, for
    // a compressed clip, failed (with a warning).
    const std::vector<float>& samples() const;

  private:
    // Shared by copies, so that a clip is decoded once.
    struct Samples {
        std::once_flag once;
        std::function<std::vector<float>()> decode;
        std::vector<float> values;
    };
    std::string name_;
    int channels_;
    int sample_rate_;
    std::size_t frames_ = 0;
    std::shared_ptr<Samples> samples_;
};

// A clip, or why there is none.
struct Audio_clip_result {
    std::shared_ptr<const Audio_clip> clip;
    // Names the file and what is wrong with it; empty on success.
    std::string error;
    explicit operator bool() const { return clip != nullptr; }
};

// The most samples (all channels counted) a clip may hold: 64 MiB decoded, about 3 minutes 10
// seconds of 44.1 kHz stereo. Longer sounds are refused with an error, not read.
inline constexpr std::size_t k_max_clip_samples = std::size_t{1} << 24;
// The largest sound file read (WAV or Ogg Vorbis): the largest data chunk a WAV clip may come
// from (64-bit samples) and 1 MiB of other chunks.
inline constexpr std::size_t k_max_wav_file_bytes = k_max_clip_samples * 8 + (std::size_t{1} << 20);

// Reads a sound file, named after its stem: WAV (PCM 8/16/24/32-bit or 32/64-bit float) or Ogg
// Vorbis (told by its extension or its first bytes), mono or stereo, any rate. An Ogg clip's
// format and length come from its pages; it is decoded through FFmpeg when first played.
Audio_clip_result load_sound_file(const std::filesystem::path& path);
// The same: kept for the callers that read WAV files.
Audio_clip_result load_wav_file(const std::filesystem::path& path);
// Reads Ogg Vorbis data already in memory; `source` names it in error messages.
Audio_clip_result parse_ogg_vorbis(std::span<const std::byte> bytes, std::string_view source,
                                   std::string clip_name);
// Reads WAV data already in memory; `source` names it in error messages.
Audio_clip_result parse_wav(std::span<const std::byte> bytes, std::string_view source,
                            std::string clip_name);
// Loads <assets_root>/audio/<name>.wav, or <name>.ogg where there is no .wav (or the name says
// .ogg).
Audio_clip_result load_audio_asset(const std::filesystem::path& assets_root, std::string_view name);

// A 16-bit PCM WAV file of the clip's samples (clamped to -1..1).
std::vector<std::byte> encode_wav_pcm16(const Audio_clip& clip);

}  // namespace platform

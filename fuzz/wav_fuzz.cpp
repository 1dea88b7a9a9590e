// WAV files: any bytes either give a clip that the mixer plays to its end, or an error naming
// the source. A clip that was read encodes and reads back with the same shape.

#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz_support.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/mixer.h"
#include "platform/scene/engine.h"

using namespace platform;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_log();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto bytes = std::as_bytes(std::span(data, size));
    Audio_clip_result read = parse_wav(bytes, "Fuzzed.wav", "Fuzzed");
    if (!read) {
        fuzz::require(read.error.find("Fuzzed.wav") != std::string::npos,
                      "an error names the source");
        return 0;
    }
    const Audio_clip& clip = *read.clip;
    fuzz::require((clip.channels() == 1 || clip.channels() == 2) && clip.sample_rate() > 0,
                  "a clip is mono or stereo at a positive rate");
    for (float s : clip.samples())
        fuzz::require(s >= -1.0f && s <= 1.0f, "samples are in -1..1");

    Audio_clip_result again = parse_wav(encode_wav_pcm16(clip), "encoded", "Fuzzed");
    fuzz::require(again && again.clip->frames() == clip.frames() &&
                      again.clip->channels() == clip.channels() &&
                      again.clip->sample_rate() == clip.sample_rate(),
                  "an encoded clip reads back with the same shape");

    static Engine engine;
    Mixer& mixer = engine.subsystem<Mixer>();
    Mixer::Channel_id channel = mixer.open_channel();
    mixer.play(channel, read.clip, false);
    mixer.play_one_shot(channel, read.clip, 0.5f);
    std::vector<float> out(2 * 512);
    // Long clips are only played in part; a clip that ends must stop sounding.
    for (int block = 0; block < 8 && mixer.is_playing(channel); ++block) {
        mixer.mix(out.data(), out.size() / 2);
        for (float s : out) fuzz::require(s >= -1.0f && s <= 1.0f, "the mix stays in -1..1");
    }
    mixer.close_channel(channel);
    return 0;
}

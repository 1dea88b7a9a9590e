// WAV files: any bytes either give a clip that the mixer plays to its end, or an error naming
// the source. A clip that was read encodes and reads back with the same shape. A header that
// claims more data than follows is also read as a file whose size backs the claim (a sparse
// file, as an attacker would make), which is refused or read within the clip's cap.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <span>
#include <vector>

#include "fuzz_support.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/mixer.h"
#include "platform/scene/engine.h"

using namespace platform;

namespace {

std::uint32_t u32_at(std::span<const std::byte> b, std::size_t at) {
    return std::to_integer<std::uint32_t>(b[at]) | std::to_integer<std::uint32_t>(b[at + 1]) << 8 |
           std::to_integer<std::uint32_t>(b[at + 2]) << 16 |
           std::to_integer<std::uint32_t>(b[at + 3]) << 24;
}

// The end of the data chunk when it claims more bytes than follow, else 0.
std::uint64_t claimed_end(std::span<const std::byte> b) {
    for (std::size_t pos = 12; pos + 8 <= b.size();) {
        const std::uint64_t size = u32_at(b, pos + 4);
        const std::uint64_t end = pos + 8 + size;
        if (std::memcmp(b.data() + pos, "data", 4) == 0 && end > b.size()) return end;
        if (end + (size & 1) > b.size()) return 0;
        pos = static_cast<std::size_t>(end + (size & 1));
    }
    return 0;
}

void read_as_sparse_file(std::span<const std::byte> bytes, std::uint64_t end) {
    static const std::filesystem::path file = fuzz::scratch_dir() / "Claimed.wav";
    fuzz::write_file(file, std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    std::error_code ec;
    std::filesystem::resize_file(file, end, ec);
    if (ec) return;
    Audio_clip_result read = load_wav_file(file);
    if (!read)
        fuzz::require(read.error.find(file.string()) != std::string::npos,
                      "an error names the file");
    else
        fuzz::require(read.clip->samples().size() <= k_max_clip_samples,
                      "a clip holds no more samples than the cap");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_log();
    fuzz::scratch_dir();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto bytes = std::as_bytes(std::span(data, size));
    if (size >= 12)
        if (const std::uint64_t end = claimed_end(bytes)) read_as_sparse_file(bytes, end);
    if (size >= 4 && std::memcmp(data, "OggS", 4) == 0) {
        // Only the page walk is this game's: the samples are FFmpeg's, decoded when played.
        Audio_clip_result ogg = parse_ogg_vorbis(bytes, "Fuzzed.ogg", "Fuzzed");
        if (!ogg) {
            fuzz::require(ogg.error.find("Fuzzed.ogg") != std::string::npos,
                          "an error names the source");
            return 0;
        }
        fuzz::require((ogg.clip->channels() == 1 || ogg.clip->channels() == 2) &&
                          ogg.clip->sample_rate() > 0 &&
                          ogg.clip->frames() * static_cast<std::size_t>(ogg.clip->channels()) <=
                              k_max_clip_samples,
                      "an Ogg clip is mono or stereo at a positive rate, within the cap");
        return 0;
    }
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

/*
 * Loads WAV and Ogg Vorbis sounds into clips and writes clips back as 16-bit WAV. Loading checks
 * the container and works out channels, rate and length at once, but keeps the sound encoded; a
 * stored function decodes it when the samples are first asked for, and is then dropped. Errors in
 * the file therefore appear as a result without a clip, while a failure during the later decoding
 * leaves a clip without samples. Paths and asset names all end up in one loader, which picks the
 * parser.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <new>
#include <optional>

#include "platform/assets/asset_reader.h"
#include "platform/assets/media_paths.h"
#include "platform/base/log.h"
#include "platform/video/sound_decoder.h"

namespace platform {
namespace {

constexpr std::uint16_t k_format_pcm = 1;
constexpr std::uint16_t k_format_float = 3;
// With this tag the real sample format stands further on in the chunk, in the sub-format field.
constexpr std::uint16_t k_format_extensible = 0xFFFE;

// Built byte by byte, so neither the alignment of `p` nor the byte order of the machine matters.
// The caller must have checked that the bytes are there, as for the other readers here.
std::uint16_t read_u16(const std::byte* p) {
    return static_cast<std::uint16_t>(std::to_integer<unsigned>(p[0]) |
                                      (std::to_integer<unsigned>(p[1]) << 8));
}

std::uint32_t read_u32(const std::byte* p) {
    return static_cast<std::uint32_t>(read_u16(p)) |
           (static_cast<std::uint32_t>(read_u16(p + 2)) << 16);
}

bool has_id(const std::byte* p, const char* id) {
    return std::memcmp(p, id, 4) == 0;
}

// For messages only: a damaged file can have any bytes here, and unprintable ones show as '?'.
std::string chunk_name(const std::byte* p) {
    std::string s;
    for (int i = 0; i < 4; ++i) {
        char c = static_cast<char>(p[i]);
        s += (c >= 32 && c < 127) ? c : '?';
    }
    return s;
}

// The fields of a fmt chunk as read, not to be relied on until check_format accepts them.
struct Format {
    std::uint16_t tag = 0;
    int channels = 0;
    int sample_rate = 0;
    int block_align = 0;
    int bits = 0;
};

// Turns one sample into a float in -1..1. Expects a format that check_format accepted: any PCM
// width other than 8, 16 or 24 is read as 32 bits.
float decode_sample(const std::byte* p, const Format& f) {
    if (f.tag == k_format_float) {
        // Kept to -1..1: a double beyond the float range would become infinite, and the mixer's
        // sums of such samples NaN.
        if (f.bits == 32) {
            float v = std::bit_cast<float>(read_u32(p));
            return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
        }
        std::uint64_t u = read_u32(p) | (static_cast<std::uint64_t>(read_u32(p + 4)) << 32);
        double v = std::bit_cast<double>(u);
        return std::isfinite(v) ? static_cast<float>(std::clamp(v, -1.0, 1.0)) : 0.0f;
    }
    switch (f.bits) {
        case 8:
            // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -1.0 and 255 becomes
            // about 0.992.
            return (static_cast<float>(std::to_integer<int>(p[0])) - 128.0f) / 128.0f;
        case 16:
            // The step through int16_t gives the sign: 0x8000 is -32768 and becomes -1.0.
            return static_cast<float>(static_cast<std::int16_t>(read_u16(p))) / 32768.0f;
        case 24: {
            std::uint32_t u = read_u16(p) | (std::to_integer<std::uint32_t>(p[2]) << 16);
            // Moves the 24-bit sign into the top bit and shifts back, which copies it down:
            // 0xFFFFFF becomes 0xFFFFFF00 and then -1.
            std::int32_t v = static_cast<std::int32_t>(u << 8) >> 8;
            return static_cast<float>(v) / 8388608.0f;
        }
        default:
            return static_cast<float>(static_cast<double>(static_cast<std::int32_t>(read_u32(p))) /
                                      2147483648.0);
    }
}

// Why the format cannot be read, or nothing when it can.
std::optional<std::string> check_format(const Format& f) {
    bool pcm =
        f.tag == k_format_pcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
    bool flt = f.tag == k_format_float && (f.bits == 32 || f.bits == 64);
    if (!pcm && !flt)
        return "unsupported sample format (format tag " + std::to_string(f.tag) + ", " +
               std::to_string(f.bits) + " bits); PCM 8/16/24/32-bit and 32-bit float are supported";
    if (f.channels != 1 && f.channels != 2)
        return "has " + std::to_string(f.channels) +
               " channels; only mono and stereo are supported";
    // The rate was converted from 32 unsigned bits, so one beyond the int range arrives negative
    // and is caught here too.
    if (f.sample_rate <= 0 || f.sample_rate > 768000)
        return "has an invalid sample rate of " + std::to_string(f.sample_rate) + " Hz";
    // Stereo 16-bit must give 2 * 16 / 8 = 4. Passing this also means the block size is not zero,
    // and parse_wav divides by it.
    if (f.block_align != f.channels * f.bits / 8)
        return "has a block size of " + std::to_string(f.block_align) + " bytes where " +
               std::to_string(f.channels * f.bits / 8) + " are expected";
    return std::nullopt;
}

std::uint64_t read_u64(const std::byte* p) {
    return read_u32(p) | (static_cast<std::uint64_t>(read_u32(p + 4)) << 32);
}

std::string too_many_samples(std::uint64_t count) {
    return "holds " + std::to_string(count) + " samples, more than the " +
           std::to_string(k_max_clip_samples) +
           " a sound may have (about 3 minutes of 44.1 kHz stereo)";
}

}  // namespace

// Makes a clip from samples that are already decoded. No decode function is set, so samples()
// returns them as they are.
Audio_clip::Audio_clip(std::string name, int channels, int sample_rate, std::vector<float> samples)
    : name_(std::move(name)),
      channels_(channels),
      sample_rate_(sample_rate),
      samples_(std::make_shared<Samples>()) {
    assert((channels_ == 1 || channels_ == 2) && sample_rate_ > 0);
    // Drops an incomplete last frame: 5 stereo samples become 4, which is 2 frames.
    samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(channels_));
    frames_ = samples.size() / static_cast<std::size_t>(channels_);
    samples_->values = std::move(samples);
}

// Makes a clip whose length is known but whose samples are not decoded yet. `frames` is taken on
// trust here, so it has to match what `decode` will return.
Audio_clip::Audio_clip(std::string name, int channels, int sample_rate, std::size_t frames,
                       std::function<std::vector<float>()> decode)
    : name_(std::move(name)),
      channels_(channels),
      sample_rate_(sample_rate),
      frames_(frames),
      samples_(std::make_shared<Samples>()) {
    assert((channels_ == 1 || channels_ == 2) && sample_rate_ > 0);
    samples_->decode = std::move(decode);
}

// Decodes on the first call; threads that call meanwhile wait in call_once and then see the same
// vector. An exception other than bad_alloc passes through and leaves the flag unset, so the next
// call tries again.
const std::vector<float>& Audio_clip::samples() const {
    Samples& s = *samples_;
    std::call_once(s.once, [&] {
        if (!s.decode) return;
        try {
            s.values = s.decode();
        } catch (const std::bad_alloc&) {
            // The clip stays empty from now on, because the decode function is dropped below.
            // frames_ keeps its value, so the vector may be shorter than the frame count suggests.
            s.values.clear();
        }
        // Frees the encoded bytes that the function holds.
        s.decode = nullptr;
    });
    return s.values;
}

// Walks the chunks, remembers the format and the data, and checks them together after the loop, so
// their order in the file does not matter. The size field in the RIFF header is not used; each
// chunk is measured against the bytes really present.
Audio_clip_result parse_wav(std::span<const std::byte> bytes, std::string_view source,
                            std::string clip_name) {
    auto fail = [&](const std::string& what) {
        return Audio_clip_result{nullptr, "audio file '" + std::string(source) + "': " + what};
    };
    if (bytes.size() < 12)
        return fail("too short to be a WAV file (" + std::to_string(bytes.size()) + " bytes)");
    const std::byte* base = bytes.data();
    if (!has_id(base, "RIFF") || !has_id(base + 8, "WAVE"))
        return fail("not a WAV file (no RIFF/WAVE header)");

    std::optional<Format> format;
    std::span<const std::byte> data;
    bool have_data = false;
    std::size_t pos = 12;
    // Fewer than 8 bytes left cannot hold a chunk header and are ignored as a tail. The condition
    // also keeps the subtraction for `available` from wrapping.
    while (pos + 8 <= bytes.size()) {
        const std::byte* chunk = base + pos;
        std::size_t size = read_u32(chunk + 4);
        std::size_t available = bytes.size() - pos - 8;
        if (size > available)
            return fail("truncated: the '" + chunk_name(chunk) + "' chunk declares " +
                        std::to_string(size) + " bytes but only " + std::to_string(available) +
                        " follow");
        const std::byte* body = chunk + 8;
        if (has_id(chunk, "fmt ")) {
            // The fields read below reach up to byte 16 of the chunk.
            if (size < 16)
                return fail("the fmt chunk is " + std::to_string(size) + " bytes, less than 16");
            Format f;
            f.tag = read_u16(body);
            f.channels = read_u16(body + 2);
            f.sample_rate = static_cast<int>(read_u32(body + 4));
            f.block_align = read_u16(body + 12);
            f.bits = read_u16(body + 14);
            if (f.tag == k_format_extensible) {
                if (size < 40)
                    return fail("the extensible fmt chunk is " + std::to_string(size) +
                                " bytes, less than 40");
                f.tag = read_u16(body + 24);  // the first two bytes of the sub-format GUID
            }
            // If the file repeats a fmt or data chunk, the last one counts.
            format = f;
        } else if (has_id(chunk, "data")) {
            data = bytes.subspan(pos + 8, size);
            have_data = true;
        }
        // Chunks are padded to an even length and the pad byte is not part of the size: a 5-byte
        // chunk at 12 is followed by the next at 12 + 8 + 5 + 1 = 26. A missing pad at the end of
        // the file just ends the loop.
        pos += 8 + size + (size & 1);
    }
    if (!format) return fail("has no fmt chunk");
    if (!have_data) return fail("has no data chunk");
    // Must come before the divisions below, which need a block size and a sample width above zero.
    if (auto why = check_format(*format)) return fail(*why);

    const Format& f = *format;
    const std::size_t sample_bytes = static_cast<std::size_t>(f.bits / 8);
    // A partial frame at the end (a writer that stopped mid-frame) is dropped.
    const std::size_t frames = data.size() / static_cast<std::size_t>(f.block_align);
    // For 16-bit stereo, 4003 data bytes give 1000 frames and 2000 samples, so 4000 bytes are
    // kept.
    const std::size_t count = frames * static_cast<std::size_t>(f.channels);
    if (count > k_max_clip_samples) return fail(too_many_samples(count));
    try {
        // The data chunk alone is kept until the samples are first asked for.
        auto encoded = std::make_shared<const std::vector<std::byte>>(
            data.begin(), data.begin() + static_cast<std::ptrdiff_t>(count * sample_bytes));
        // Holds the bytes through a shared pointer, so copying the std::function does not copy the
        // sound. The format is captured by value because the local one is gone by the time this
        // runs.
        auto decode = [encoded, f, sample_bytes]() {
            std::vector<float> samples(encoded->size() / sample_bytes);
            for (std::size_t i = 0; i < samples.size(); ++i)
                samples[i] = decode_sample(encoded->data() + i * sample_bytes, f);
            return samples;
        };
        return {std::make_shared<const Audio_clip>(std::move(clip_name), f.channels,
                                                   f.sample_rate, frames, std::move(decode)),
                {}};
    } catch (const std::bad_alloc&) {
        // Covers the copy of the encoded bytes. Running out of memory while decoding is handled in
        // Audio_clip::samples.
        return fail("not enough memory for its " + std::to_string(count) + " samples");
    }
}

// Looks at the content alone, so it recognises an Ogg file under any name.
bool is_ogg(std::span<const std::byte> bytes) {
    return bytes.size() >= 4 && has_id(bytes.data(), "OggS");
}

// Each page must start exactly where the one before ends, so stray bytes between or after pages
// are an error. Pages of streams other than the first are checked for their structure and then
// skipped.
Audio_clip_result parse_ogg_vorbis(std::span<const std::byte> bytes, std::string_view source,
                                   std::string clip_name) {
    auto fail = [&](const std::string& what) {
        return Audio_clip_result{nullptr, "audio file '" + std::string(source) + "': " + what};
    };
    // The pages are walked for the stream's format (its first packet) and its length (the last
    // page's granule position, in sample frames): the sound itself is decoded only when played.
    constexpr std::size_t k_page_header = 27;
    const std::byte* base = bytes.data();
    std::size_t pos = 0;
    std::uint32_t serial = 0;
    int channels = 0;
    int sample_rate = 0;
    // Set from the pages after the first; still empty at the end if the stream has no further page
    // with a position.
    std::optional<std::uint64_t> frames;
    bool first = true;
    while (pos < bytes.size()) {
        const std::size_t left = bytes.size() - pos;
        if (left < 4 || !has_id(base + pos, "OggS"))
            return fail(pos == 0 ? "not an Ogg file (no OggS page header)"
                                 : "has no Ogg page at byte " + std::to_string(pos));
        if (left < k_page_header)
            return fail("truncated: the Ogg page at byte " + std::to_string(pos) +
                        " has its header cut off");
        const std::byte* page = base + pos;
        if (std::to_integer<int>(page[4]) != 0)
            return fail("has an Ogg page of unknown version " +
                        std::to_string(std::to_integer<int>(page[4])) + " at byte " +
                        std::to_string(pos));
        // Byte 26 counts the segments, and the table after the fixed header gives each one's
        // length. The body is their sum, at most 255 * 255 = 65025 bytes.
        const std::size_t segments = std::to_integer<std::size_t>(page[26]);
        if (left < k_page_header + segments)
            return fail("truncated: the Ogg page at byte " + std::to_string(pos) +
                        " has its segment table cut off");
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i)
            body += std::to_integer<std::size_t>(page[k_page_header + i]);
        const std::size_t header = k_page_header + segments;
        // The segment table was checked to fit just above, so the subtraction cannot wrap.
        if (body > left - header)
            return fail("truncated: the Ogg page at byte " + std::to_string(pos) + " declares " +
                        std::to_string(body) + " bytes but only " +
                        std::to_string(left - header) + " follow");
        const std::uint32_t page_serial = read_u32(page + 14);
        if (first) {
            // The identification header: packet type 1, "vorbis", version 0, channels, rate.
            const std::byte* id = page + header;
            // The identification header is 30 bytes long; checking the length first keeps the
            // reads of its fields inside the page.
            if (body < 30 || std::to_integer<int>(id[0]) != 1 ||
                std::memcmp(id + 1, "vorbis", 6) != 0)
                return fail("is an Ogg file but not Ogg Vorbis (its first stream is another codec)");
            if (read_u32(id + 7) != 0)
                return fail("has Vorbis version " + std::to_string(read_u32(id + 7)) +
                            "; only version 0 exists");
            // Marks the stream to follow; later pages are matched against it.
            serial = page_serial;
            channels = std::to_integer<int>(id[11]);
            const std::uint32_t rate = read_u32(id + 12);
            if (channels != 1 && channels != 2)
                return fail("has " + std::to_string(channels) +
                            " channels; only mono and stereo are supported");
            // Checked while still unsigned, so the conversion to int below cannot overflow.
            if (rate == 0 || rate > 768000)
                return fail("has an invalid sample rate of " + std::to_string(rate) + " Hz");
            sample_rate = static_cast<int>(rate);
            first = false;
        } else if (page_serial == serial) {
            const std::uint64_t granule = read_u64(page + 6);
            // Positions count from the start of the stream, so each one replaces the last instead
            // of being added.
            if (granule != ~std::uint64_t{0}) frames = granule;  // all ones: no packet ends here
        }
        pos += header + body;
    }
    // Reached with `first` still set for empty input alone: any other input has failed in the loop
    // or passed the first page.
    if (first) return fail("too short to be an Ogg file (0 bytes)");
    if (!frames) return fail("truncated: its Vorbis stream has no audio pages");
    // Counted in 64 bits: a forged granule position may be near 2^64.
    if (*frames > k_max_clip_samples)
        return fail(too_many_samples(*frames > ~std::uint64_t{0} / 2
                                         ? *frames
                                         : *frames * static_cast<std::uint64_t>(channels)));
    // The frame count is within the bound by now, so this product cannot overflow. A stereo stream
    // with more than half the bound in frames is caught by the second check.
    const std::size_t count = static_cast<std::size_t>(*frames) * static_cast<std::size_t>(channels);
    if (count > k_max_clip_samples) return fail(too_many_samples(count));
    try {
        // The whole file is kept, not just the audio pages, because the decoder is given the file
        // as it stands.
        auto encoded = std::make_shared<const std::vector<std::byte>>(bytes.begin(), bytes.end());
        // The source name is copied into a string: the view passed in may no longer be valid when
        // the sound is first played.
        auto decode = [encoded, source = std::string(source), channels, count]() {
            std::string why;
            std::optional<std::vector<float>> samples =
                decode_sound(*encoded, source, channels, count, why);
            if (!samples) {
                // The clip was handed out long ago, so there is no result left to carry the error;
                // the log is the one place for it.
                log_warning(why + "; it plays as silence");
                return std::vector<float>{};
            }
            // The clip's length is the granule position, as the mixer has counted it. FFmpeg's
            // decoder drops the first packet's overlap (128 frames of the tone test), so a
            // stream that decodes short is filled out with silence at its end.
            samples->resize(count, 0.0f);
            // Without the move the whole vector would be copied, as a dereferenced optional is not
            // moved on return by itself.
            return std::move(*samples);
        };
        return {std::make_shared<const Audio_clip>(std::move(clip_name), channels, sample_rate,
                                                   static_cast<std::size_t>(*frames),
                                                   std::move(decode)),
                {}};
    } catch (const std::bad_alloc&) {
        return fail("not enough memory for its " + std::to_string(count) + " samples");
    }
}

// Measures, reads and then parses, with the path in each error. The clip is named after the file
// without folder or extension.
Audio_clip_result load_sound_file(const std::filesystem::path& path) {
    const std::string shown = path.string();
    auto too_big = [&](std::uintmax_t size) -> Audio_clip_result {
        return {nullptr, "audio file '" + shown + "': is " + std::to_string(size) +
                             " bytes, more than the " + std::to_string(k_max_wav_file_bytes) +
                             " a sound file may have"};
    };
    // A file on disk is measured before it is read: a sparse file may claim gigabytes.
    const std::filesystem::path on_disk = asset_disk_path(path);
    std::error_code ec;
    // A path without a regular file on disk skips the early check; the bound given to read_asset
    // then does the work.
    if (!on_disk.empty() && std::filesystem::is_regular_file(on_disk, ec)) {
        const std::uintmax_t size = std::filesystem::file_size(on_disk, ec);
        if (!ec && size > k_max_wav_file_bytes) return too_big(size);
    }
    std::string why;
    std::vector<std::byte> bytes;
    try {
        std::optional<std::string> read = read_asset(path, &why, k_max_wav_file_bytes);
        if (!read) {
            // The reason is what follows "<path>: ".
            const std::string reason =
                why.starts_with(shown + ": ") ? why.substr(shown.size() + 2) : "cannot be read";
            return {nullptr, "audio file '" + shown + "': " + reason};
        }
        // Holds the bound here as well, whatever way the bytes were read.
        if (read->size() > k_max_wav_file_bytes) return too_big(read->size());
        bytes.resize(read->size());
        // Skipped when empty, since memcpy must not be given a null pointer even for zero bytes.
        if (!read->empty()) std::memcpy(bytes.data(), read->data(), read->size());
    } catch (const std::bad_alloc&) {
        return {nullptr, "audio file '" + shown + "': not enough memory to read it"};
    }
    // Either sign is enough: Ogg data named .wav still plays, while a .ogg file with other content
    // gets the Ogg parser's error.
    if (path.extension() == ".ogg" || is_ogg(bytes))
        return parse_ogg_vorbis(bytes, shown, path.stem().string());
    return parse_wav(bytes, shown, path.stem().string());
}

// Does not insist on WAV: Ogg files load through it too.
Audio_clip_result load_wav_file(const std::filesystem::path& path) {
    return load_sound_file(path);
}

// Only the name is judged here; a missing file is reported by load_sound_file.
Audio_clip_result load_audio_asset(const std::filesystem::path& assets_root,
                                   std::string_view name) {
    auto path = audio_asset_path(assets_root, name);
    if (!path) return {nullptr, "audio clip '" + std::string(name) + "': not a valid asset name"};
    return load_sound_file(*path);
}

// Writes the plain 44-byte header and then each sample as two bytes, low byte first. Asking for
// the samples decodes the clip if that has not happened yet; one that failed to decode gives a
// file without sound data.
std::vector<std::byte> encode_wav_pcm16(const Audio_clip& clip) {
    // Computed before the header, which states it twice. The sizes in a WAV file have 32 bits,
    // hence the type.
    const std::uint32_t data_bytes = static_cast<std::uint32_t>(clip.samples().size() * 2);
    std::vector<std::byte> out;
    out.reserve(44 + data_bytes);
    auto id = [&](const char* s) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::byte>(s[i]));
    };
    auto u16 = [&](unsigned v) {
        out.push_back(static_cast<std::byte>(v & 0xFF));
        out.push_back(static_cast<std::byte>((v >> 8) & 0xFF));
    };
    auto u32 = [&](std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    const unsigned channels = static_cast<unsigned>(clip.channels());
    const std::uint32_t rate = static_cast<std::uint32_t>(clip.sample_rate());
    id("RIFF");
    // The size of everything after this field: 4 bytes of "WAVE", 24 of the fmt chunk and 8 of the
    // data header, plus the samples. Four samples give 44 here and a file of 52 bytes.
    u32(36 + data_bytes);
    id("WAVE");
    id("fmt ");
    u32(16);
    u16(k_format_pcm);
    u16(channels);
    u32(rate);
    // Bytes per second: 44100 Hz in stereo gives 176400.
    u32(rate * channels * 2);
    u16(channels * 2);
    u16(16);
    id("data");
    u32(data_bytes);
    for (float s : clip.samples()) {
        float c = std::clamp(s, -1.0f, 1.0f);
        // Scaling by 32767 keeps +1.0 inside the 16-bit range, and -1.0 becomes -32767. 0.5 gives
        // 16383.5, rounded to 16384. As decode_sample divides by 32768, a full-scale sample comes
        // back slightly lower.
        long v = std::lround(c * 32767.0f);
        // The casts keep the two's complement bits: -1 becomes 0xFFFF and is written as FF FF.
        u16(static_cast<unsigned>(static_cast<std::uint16_t>(static_cast<std::int16_t>(v))));
    }
    return out;
}

}  // namespace platform

/*
 * Tests loading Ogg Vorbis files against a real tone and against damaged copies of it. Most damage
 * is made by patching or cutting the tone's bytes in memory, writing them to a temporary folder
 * and loading the result, so the offsets used depend on how that one file is laid out. Faults in
 * the page structure, header or length must fail the load with a message, while a body that cannot
 * be decoded still loads and turns out silent when its samples are asked for.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/base/log.h"
#include "support/temp_dir.h"

using namespace platform;

namespace {

// Made at build time by sox: 0.5 s of a 440 Hz sine at half scale, stereo, 44.1 kHz.
const std::filesystem::path k_tone = RAGSHOT_TEST_OGG;

std::vector<std::byte> read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> chars((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::byte> bytes(chars.size());
    std::memcpy(bytes.data(), chars.data(), chars.size());
    return bytes;
}

// Replaces any existing file, and the stream closes on return, so the bytes are on hand for a load
// straight afterwards.
void write_bytes(const std::filesystem::path& path, const std::vector<std::byte>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Where the last Ogg page starts.
std::size_t last_page(const std::vector<std::byte>& bytes) {
    // Scans backwards from the last position where four bytes fit. The input needs at least 4
    // bytes, or the unsigned subtraction wraps round; a result of 0 means either the first page or
    // no match.
    for (std::size_t i = bytes.size() - 4; i > 0; --i)
        if (std::memcmp(bytes.data() + i, "OggS", 4) == 0) return i;
    return 0;
}

}  // namespace

TEST(Ogg, ARealVorbisFileLoadsWithItsLengthAndDecodesToItsTone) {
    Audio_clip_result r = load_sound_file(k_tone);
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.clip->name(), "tone_440hz_stereo");
    EXPECT_EQ(r.clip->channels(), 2);
    EXPECT_EQ(r.clip->sample_rate(), 44100);
    EXPECT_EQ(r.clip->frames(), 22050u);  // 0.5 s

    // Samples are interleaved, left then right: 22050 frames × 2 channels = 44100 values, with
    // frame i's left sample at 2 * i.
    const std::vector<float>& s = r.clip->samples();
    ASSERT_EQ(s.size(), 44100u);
    // 220 cycles of 440 Hz in 0.5 s: 440 sign changes in the left channel; a sine at half scale
    // has an RMS of 0.5 / sqrt 2 = 0.354.
    int crossings = 0;
    double sum = 0;
    // The decoder's first 128 frames are lost to the Vorbis overlap; the end is filled out.
    for (std::size_t i = 0; i < 21900; ++i) {
        const float l = s[2 * i];
        sum += static_cast<double>(l) * l;
        // The check on i keeps the first pass from reading before the start. Zero counts as
        // positive, so a sample of exactly 0 between two signs adds one crossing, not two.
        if (i > 0 && (s[2 * (i - 1)] < 0) != (l < 0)) ++crossings;
    }
    EXPECT_NEAR(crossings, 437, 4);  // 440 × 21900 / 22050
    EXPECT_NEAR(std::sqrt(sum / 21900), 0.354, 0.02);
    // Indices 1000 and 1001 are the left and right samples of frame 500.
    EXPECT_NEAR(s[1000], s[1001], 0.01) << "both channels carry the tone";
}

TEST(Ogg, AClipNameFindsAnOggWhereThereIsNoWav) {
    test_support::Temp_dir dir;
    std::filesystem::create_directories(dir / "audio");
    std::filesystem::copy_file(k_tone, dir / "audio" / "jingle.ogg");
    // With or without the extension, the clip's name comes out as the bare "jingle".
    for (const char* name : {"jingle", "jingle.ogg"}) {
        SCOPED_TRACE(name);
        Audio_clip_result r = load_audio_asset(dir.path(), name);
        ASSERT_TRUE(r) << r.error;
        EXPECT_EQ(r.clip->name(), "jingle");
        EXPECT_EQ(r.clip->frames(), 22050u);
    }
    // With neither file present, the error names the .wav path.
    Audio_clip_result missing = load_audio_asset(dir.path(), "other");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error.find("other.wav': no such file"), std::string::npos) << missing.error;
}

TEST(Ogg, BadDataIsAnErrorNamingTheFileAndTheFault) {
    const std::vector<std::byte> tone = read_bytes(k_tone);
    // The cuts below take up to 200 bytes from the start, and last_page needs a file that is not
    // tiny.
    ASSERT_GT(tone.size(), 200u);
    // The identification header is the first page's body: 27 header bytes, one segment byte.
    constexpr std::size_t id = 28;
    struct Case {
        const char* what;
        std::vector<std::byte> bytes;
        const char* message;
    };
    // Returns a changed copy, so each case starts from the intact tone. The page checksum is not
    // recomputed after a change, and the at-cap file below must still load, so loading cannot
    // depend on it.
    auto with = [&](auto change) {
        std::vector<std::byte> b = tone;
        change(b);
        return b;
    };
    const std::size_t last = last_page(tone);
    // The second page starts at byte 58. A cut at 70 leaves 12 of its 27 header bytes, a cut at 90
    // leaves the header and 5 bytes of the segment table, and a cut at 200 falls in the body. From
    // id, the codec name starts at 1, the channel count is at 11 and the four-byte sample rate at
    // 12.
    const Case cases[] = {
        {"empty", {}, "too short to be an Ogg file"},
        {"cut in a page", std::vector<std::byte>(tone.begin(), tone.begin() + 200),
         "truncated: the Ogg page at byte 58 declares"},
        {"cut in a page header", std::vector<std::byte>(tone.begin(), tone.begin() + 70),
         "truncated: the Ogg page at byte 58 has its header cut off"},
        {"cut in a segment table", std::vector<std::byte>(tone.begin(), tone.begin() + 90),
         "truncated: the Ogg page at byte 58 has its segment table cut off"},
        {"not Ogg", with([](auto& b) { b[0] = std::byte{'W'}; }), "not an Ogg file"},
        {"another codec", with([](auto& b) { b[id + 1] = std::byte{'x'}; }),
         "not Ogg Vorbis"},
        {"three channels", with([](auto& b) { b[id + 11] = std::byte{3}; }),
         "has 3 channels; only mono and stereo are supported"},
        {"no rate", with([](auto& b) { std::memset(&b[id + 12], 0, 4); }),
         "invalid sample rate of 0 Hz"},
        // 8,388,609 frames of stereo: one frame beyond the 16,777,216-sample cap.
        {"too long", with([&](auto& b) {
             // Bytes 6 to 13 of an Ogg page header hold the granule position, little-endian, which
             // on the last page gives the length in frames. Bytes 01 00 80 make 0x800001 =
             // 8,388,609, and twice that is the 16777218 in the message.
             std::memset(&b[last + 6], 0, 8);
             b[last + 6 + 0] = std::byte{0x01};
             b[last + 6 + 2] = std::byte{0x80};
         }),
         "holds 16777218 samples, more than the 16777216"},
        {"forged length", with([&](auto& b) {
             // This makes a frame count so large that doubling it for stereo would overflow a
             // signed 64-bit integer; the cap's message is still expected.
             std::memset(&b[last + 6], 0x7F, 8);
         }),
         "more than the 16777216"},
        {"garbage page", with([&](auto& b) { b[last] = std::byte{'X'}; }),
         "has no Ogg page at byte"},
    };
    test_support::Temp_dir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_bytes(dir / "test.ogg", c.bytes);
        Audio_clip_result r = load_sound_file(dir / "test.ogg");
        EXPECT_FALSE(r);
        // The closing quote is part of the match, so the quoted path must end in the file's name.
        EXPECT_NE(r.error.find("test.ogg'"), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
    }
    // Exactly at the cap loads: 8,388,608 stereo frames are 16,777,216 samples.
    write_bytes(dir / "test.ogg", with([&](auto& b) {
                    std::memset(&b[last + 6], 0, 8);
                    b[last + 6 + 2] = std::byte{0x80};
                }));
    // Only the frame count is checked, which comes from the patched position; the file still holds
    // half a second of sound.
    Audio_clip_result at_cap = load_sound_file(dir / "test.ogg");
    ASSERT_TRUE(at_cap) << at_cap.error;
    EXPECT_EQ(at_cap.clip->frames(), 8388608u);
}

TEST(Ogg, ABodyFFmpegCannotDecodePlaysAsSilenceWithAWarning) {
    std::vector<std::byte> bytes = read_bytes(k_tone);
    // The pages stay whole; the body of the second (the comment and setup headers) is scrambled.
    const std::size_t body = 58 + 27 + std::to_integer<std::size_t>(bytes[58 + 26]);
    // Only body bytes change, so the page header and segment table still give the right sizes and
    // the load succeeds with the full length.
    for (std::size_t i = body; i < body + 100; ++i) bytes[i] = std::byte{0x55};
    test_support::Temp_dir dir;
    write_bytes(dir / "broken.ogg", bytes);
    Audio_clip_result r = load_sound_file(dir / "broken.ogg");
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.clip->frames(), 22050u);
    // Capturing starts after the load, so the single warning counted below has to come from the
    // samples() call, where decoding fails.
    Log_capture log;
    EXPECT_TRUE(r.clip->samples().empty());
    EXPECT_EQ(log.count("broken.ogg': "), 1u);
    EXPECT_EQ(log.count("plays as silence"), 1u);
}

/*
 * Checks sound from file bytes to mixed output. WAV files are assembled by hand and given to the
 * parser; clips with known samples are played by Audio_source components into the Mixer of a
 * Test_world. That mixer runs on a null device driven by the engine's frames, and with capture on
 * it keeps its output until take_output() fetches it as alternating left and right floats. Most
 * mixer tests therefore play, step and compare sample by sample. The last ones try SDL sound
 * drivers, including one on which a separate thread mixes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/assets/media_paths.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/mixer.h"
#include "platform/scene/engine_assets.h"
#include "support/test_world.h"
#include "support/env_override.h"

using namespace platform;
using test_support::Test_world;

namespace {

using test_support::Env_override;

// --- WAV bytes, written field by field so the parser is not checked against its own writer ---

struct Wav_layout {
    // The WAV format tag: 1 is integer PCM, 2 is ADPCM and 3 is floating point.
    std::uint16_t tag = 1;
    std::uint16_t channels = 1;
    std::uint32_t rate = 44100;
    std::uint16_t bits = 16;
    std::optional<std::uint16_t> block_align;  // the right one when empty
    bool extensible = false;
    std::vector<std::uint8_t> data;
    std::vector<std::uint8_t> before_data;  // extra chunks between fmt and data
    std::optional<std::uint32_t> declared_data_size;
};

// WAV numbers are little-endian, so the low byte goes first: 0xFFFE is written as FE FF.
void put16(std::vector<std::uint8_t>& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
// Reads exactly four characters, so a shorter id needs padding, as in "fmt " with its trailing
// space.
void put_id(std::vector<std::uint8_t>& b, const char* id) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(id[i]));
}

// A default 16-bit mono layout changed by `change`.
template <class F>
Wav_layout layout(F change) {
    Wav_layout s;
    change(s);
    return s;
}

// The fmt chunk is built first because its length is written ahead of it: 16 bytes, or 40 when
// extensible. With the plain form and no extra chunks, the ids stand at fixed places: "WAVE" at 8,
// "fmt " at 12, "data" at 36, and the samples start at 44. Tests that cut or patch the bytes rely
// on these offsets.
std::vector<std::uint8_t> wav_bytes(const Wav_layout& s) {
    std::vector<std::uint8_t> fmt;
    // In the extensible form this field holds only a marker, and the real tag moves into the
    // sub-format further down.
    put16(fmt, s.extensible ? 0xFFFE : s.tag);
    put16(fmt, s.channels);
    put32(fmt, s.rate);
    // Bytes in one frame across the channels: 16-bit stereo gives 2 * 16 / 8 = 4. Multiplied by
    // the rate, it is also the byte rate in the next field.
    const unsigned align = s.block_align ? *s.block_align : s.channels * s.bits / 8u;
    put32(fmt, s.rate * align);
    put16(fmt, align);
    put16(fmt, s.bits);
    if (s.extensible) {
        // Length of what follows in the chunk: 2 bytes of valid bits, 4 of speaker mask and 16 of
        // sub-format.
        put16(fmt, 22);
        put16(fmt, s.bits);
        put32(fmt, s.channels == 2 ? 3 : 4);
        put16(fmt, s.tag);  // the sub-format GUID starts with the format tag
        const std::uint8_t rest[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                       0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        fmt.insert(fmt.end(), rest, rest + 14);
    }
    std::vector<std::uint8_t> body;
    put_id(body, "WAVE");
    put_id(body, "fmt ");
    put32(body, static_cast<std::uint32_t>(fmt.size()));
    body.insert(body.end(), fmt.begin(), fmt.end());
    body.insert(body.end(), s.before_data.begin(), s.before_data.end());
    put_id(body, "data");
    put32(body,
          s.declared_data_size ? *s.declared_data_size : static_cast<std::uint32_t>(s.data.size()));
    body.insert(body.end(), s.data.begin(), s.data.end());
    std::vector<std::uint8_t> out;
    put_id(out, "RIFF");
    // The RIFF size covers the bytes after this field, "WAVE" included, but not the 8-byte header
    // itself.
    put32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Audio_clip_result parse(const std::vector<std::uint8_t>& bytes) {
    return parse_wav(std::as_bytes(std::span(bytes)), "test.wav", "test");
}

// A negative value keeps its two's complement bits: -1 becomes 0xFFFF and is written as FF FF.
std::vector<std::uint8_t> le16(std::initializer_list<int> v) {
    std::vector<std::uint8_t> b;
    for (int x : v)
        put16(b, static_cast<unsigned>(static_cast<std::uint16_t>(static_cast<std::int16_t>(x))));
    return b;
}

std::vector<std::uint8_t> float_bytes(std::initializer_list<float> v) {
    std::vector<std::uint8_t> b;
    for (float f : v) {
        // Copies the bit pattern instead of converting the value: 0.25f is 0x3E800000 and is
        // written as 00 00 80 3E.
        std::uint32_t u;
        std::memcpy(&u, &f, 4);
        put32(b, u);
    }
    return b;
}

TEST(Wav, ReadsEverySupportedFormat) {
    // The declared length of 3 does not include the pad byte. A parser that skipped only three
    // bytes would look for the next chunk one byte too early and miss "data".
    std::vector<std::uint8_t> odd_chunk;  // a 3-byte chunk, padded to 4
    put_id(odd_chunk, "LIST");
    put32(odd_chunk, 3);
    odd_chunk.insert(odd_chunk.end(), {'a', 'b', 'c', 0});
    struct Case {
        const char* name;
        Wav_layout layout;
        int channels;
        int rate;
        // Expected values, channels alternating, scaled by half the integer range. An 8-bit sample
        // is unsigned around 128, so 64 gives (64 - 128) / 128 = -0.5; a 16-bit 16384 gives 16384
        // / 32768 = 0.5. Full positive scale stays just below 1. In the last case 0x4000 gives
        // 0.5, and the stray third byte is no whole frame and is dropped.
        std::vector<float> samples;
    };
    const Case cases[] = {
        {"8-bit mono",
         layout([](Wav_layout& s) {
             s.bits = 8, s.data = {0, 128, 255, 64};
         }),
         1,
         44100,
         {-1.0f, 0.0f, 127 / 128.0f, -0.5f}},
        {"16-bit stereo 22050",
         layout([](Wav_layout& s) {
             s.channels = 2, s.rate = 22050, s.data = le16({-32768, 16384, 32767, -1});
         }),
         2,
         22050,
         {-1.0f, 0.5f, 32767 / 32768.0f, -1 / 32768.0f}},
        {"24-bit mono 48000",
         layout([](Wav_layout& s) {
             s.rate = 48000, s.bits = 24,
             s.data = {0x00, 0x00, 0x80, 0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x40};
         }),
         1,
         48000,
         {-1.0f, 8388607 / 8388608.0f, 0.5f}},
        {"32-bit float stereo",
         layout([](Wav_layout& s) {
             s.tag = 3, s.channels = 2, s.bits = 32, s.data = float_bytes({0.25f, -0.75f});
         }),
         2,
         44100,
         {0.25f, -0.75f}},
        {"32-bit PCM",
         layout([](Wav_layout& s) {
             s.bits = 32, s.data = {0x00, 0x00, 0x00, 0xC0};
         }),
         1,
         44100,
         {-0.5f}},
        {"extensible 16-bit",
         layout([](Wav_layout& s) {
             s.channels = 2, s.extensible = true, s.data = le16({8192, -8192});
         }),
         2,
         44100,
         {0.25f, -0.25f}},
        {"odd chunk before data and a partial last frame",
         layout([&](Wav_layout& s) {
             s.data = {0x00, 0x40, 0x11}, s.before_data = odd_chunk;
         }),
         1,
         44100,
         {0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Audio_clip_result r = parse(wav_bytes(c.layout));
        ASSERT_TRUE(r) << r.error;
        EXPECT_EQ(r.clip->channels(), c.channels);
        EXPECT_EQ(r.clip->sample_rate(), c.rate);
        // Must stop the test on a mismatch, because the loop below indexes the clip by the
        // expected count.
        ASSERT_EQ(r.clip->samples().size(), c.samples.size());
        for (std::size_t i = 0; i < c.samples.size(); ++i)
            EXPECT_FLOAT_EQ(r.clip->samples()[i], c.samples[i]) << i;
    }
}

TEST(Wav, BadDataIsAnErrorNamingTheFileAndTheFault) {
    // Four 16-bit mono samples make 8 bytes of data and a file of 52 bytes.
    auto good = [] { return layout([](Wav_layout& s) { s.data = le16({1, 2, 3, 4}); }); };
    auto with = [&](auto change) {
        Wav_layout s = good();
        change(s);
        return wav_bytes(s);
    };
    // Keeping 48 of the 52 bytes leaves 4 of the 8 data bytes, since data starts at 44. Keeping 30
    // ends inside the fmt chunk, whose content runs from 20 to 36.
    auto cut = [](std::vector<std::uint8_t> b, std::size_t keep) {
        b.resize(keep);
        return b;
    };
    auto patch = [](std::vector<std::uint8_t> b, std::size_t at, const char* id) {
        std::memcpy(&b[at], id, 4);
        return b;
    };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* message;
    };
    const Case cases[] = {
        {"empty", {}, "too short"},
        {"not RIFF", patch(wav_bytes(good()), 0, "RIFX"), "not a WAV file"},
        {"not WAVE", patch(wav_bytes(good()), 8, "AVI "), "not a WAV file"},
        {"truncated data", cut(wav_bytes(good()), 48),
         "truncated: the 'data' chunk declares 8 bytes but only 4"},
        {"cut inside fmt", cut(wav_bytes(good()), 30), "truncated: the 'fmt ' chunk"},
        {"no data chunk", patch(wav_bytes(good()), 36, "junk"), "has no data chunk"},
        {"no fmt chunk", patch(wav_bytes(good()), 12, "junk"), "has no fmt chunk"},
        {"ADPCM", with([](Wav_layout& s) { s.tag = 2; }),
         "unsupported sample format (format tag 2, 16 bits)"},
        {"12-bit", with([](Wav_layout& s) { s.bits = 12; }), "unsupported sample format"},
        {"16-bit float", with([](Wav_layout& s) { s.tag = 3; }),
         "unsupported sample format (format tag 3, 16 bits)"},
        {"six channels", with([](Wav_layout& s) {
             // Twelve bytes are one whole frame of six 16-bit samples, so only the channel count
             // is left to object to.
             s.channels = 6;
             s.data.resize(12);
         }),
         "has 6 channels"},
        {"zero rate", with([](Wav_layout& s) { s.rate = 0; }), "invalid sample rate of 0 Hz"},
        {"wrong block size", with([](Wav_layout& s) { s.block_align = 4; }),
         "block size of 4 bytes where 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Audio_clip_result r = parse(c.bytes);
        EXPECT_FALSE(r);
        EXPECT_NE(r.error.find("'test.wav'"), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
    }
}

TEST(Wav, AMissingFileOrAssetIsAnErrorNamingIt) {
    test_support::Temp_dir dir;
    Audio_clip_result r = load_wav_file(dir / "gone.wav");
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find((dir / "gone.wav").string() + "': no such file"), std::string::npos)
        << r.error;

    // A name that climbs out of the folder is refused as a name, not reported as a file that was
    // not found.
    Audio_clip_result bad_name = load_audio_asset(media_root(nullptr), "../secrets");
    EXPECT_FALSE(bad_name);
    EXPECT_NE(bad_name.error.find("not a valid asset name"), std::string::npos) << bad_name.error;

    Test_world world;
    Log_capture log;
    Mixer& mixer = world.engine().subsystem<Mixer>();
    // The second call must return null without logging again, so a sound requested on every frame
    // does not fill the log.
    EXPECT_EQ(mixer.clip("no_such_sound"), nullptr);
    EXPECT_EQ(mixer.clip("no_such_sound"), nullptr);
    EXPECT_EQ(log.count("no_such_sound.wav': no such file"), 1u)
        << "a failing name is reported once";
}

TEST(Wav, TheShippedSoundsLoad) {
    Test_world world;
    Mixer& mixer = world.engine().subsystem<Mixer>();
    for (const char* name :
         {"shot", "super_shot", "coin", "trampoline", "wall", "win", "lose", "click"}) {
        SCOPED_TRACE(name);
        auto clip = mixer.clip(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->length(), 0.02);
        EXPECT_LT(clip->length(), 2.0);
        EXPECT_EQ(mixer.clip(name), clip) << "loaded once";
    }
    // Every effect at one loudness: an RMS over the clip within 2 dB of -18 dB full scale.
    for (const char* name :
         {"shot", "super_shot", "coin", "trampoline", "wall", "win", "lose", "click", "aim",
          "coin_big", "boost", "fall", "finish", "fanfare", "hover", "hit", "gunshot", "impact",
          "fire", "buy", "refuse"}) {
        SCOPED_TRACE(name);
        auto clip = mixer.clip(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->sample_rate(), 44100);
        // Summed in double, as a clip can hold many thousands of small squares that would lose
        // precision in float.
        double sum = 0;
        for (float v : clip->samples()) sum += static_cast<double>(v) * v;
        // Ten times the logarithm of the mean square equals twenty times that of the RMS, so no
        // square root is needed. A constant 0.125 has a mean square of 0.015625 and gives about
        // -18.06 dB.
        const double rms_db =
            10 * std::log10(sum / static_cast<double>(clip->samples().size()));
        EXPECT_NEAR(rms_db, -18, 2);
    }
    for (const char* name : {"music_loop", "music_menu"}) {
        SCOPED_TRACE(name);
        auto music = mixer.clip(name);
        ASSERT_NE(music, nullptr);
        EXPECT_EQ(music->channels(), 1);
        EXPECT_EQ(music->sample_rate(), 44100);
        EXPECT_GE(music->length(), 30.0);
        // A loop joins without a click: both ends are near silence.
        EXPECT_LT(std::abs(music->samples().front()), 0.02f);
        EXPECT_LT(std::abs(music->samples().back()), 0.02f);
    }
    // Guards against both names leading to the same recording.
    EXPECT_NE(mixer.clip("music_loop")->samples(), mixer.clip("music_menu")->samples());
}

// --- The mixer on the null device --------------------------------------------------------------

std::shared_ptr<const Audio_clip> clip_of(std::vector<float> samples, int channels = 1,
                                          int rate = Mixer::k_sample_rate) {
    // For two channels the samples alternate left and right, so four values make two frames.
    return std::make_shared<const Audio_clip>("clip", channels, rate, std::move(samples));
}

// A mono clip whose sample i is (i % 97 + 1) / 100: distinct, non-zero, below 1.
std::shared_ptr<const Audio_clip> ramp(std::size_t frames, int rate = Mixer::k_sample_rate) {
    std::vector<float> s(frames);
    // The smallest value is 0.01, so a zero in the output can only be silence. The pattern repeats
    // after 97 frames, which divides neither the 735 frames of a step nor the 300 of a looped
    // clip, so a wrong offset shows up.
    for (std::size_t i = 0; i < frames; ++i) s[i] = static_cast<float>(i % 97 + 1) / 100.0f;
    return clip_of(std::move(s), 1, rate);
}

constexpr std::size_t k_frames_per_step = Mixer::k_sample_rate / 60;  // 735

// Turns capture on and throws away the output of one first frame, so a test's own output starts
// with its first step. Sources come from source() and output from step(); both work on the world's
// one mixer, so sources left playing by earlier lines stay in the sum.
class Mixing : public ::testing::Test {
  protected:
    void SetUp() override {
        mixer.set_capture(true);
        world.step_frames(1);
        mixer.take_output();
    }
    // A source on its own object, set up before it wakes.
    Audio_source& source(std::shared_ptr<const Audio_clip> clip, float volume = 1,
                         bool loop = false) {
        Scene_object& o = world.inactive_object("Speaker");
        Audio_source& s = o.add_component<Audio_source>();
        // Has to be set while the object is inactive: otherwise set_active(true) below would start
        // the clip, and tests could not choose the moment with play().
        s.play_on_awake = false;
        s.set_clip(std::move(clip));
        s.set_volume(volume);
        s.set_loop(loop);
        o.set_active(true);
        return s;
    }
    // The left (or right) samples mixed over the next `frames` frames.
    std::vector<float> step(int frames, int channel = 0) {
        world.step_frames(frames);
        std::vector<float> out = mixer.take_output();
        std::vector<float> one;
        // The output alternates left and right, so every second value from `channel` on belongs to
        // one side. The other side is discarded, and a test that needs both plays the clip twice
        // or calls take_output() itself.
        for (std::size_t i = static_cast<std::size_t>(channel); i < out.size(); i += 2)
            one.push_back(out[i]);
        return one;
    }

    Test_world world;
    // Declared after world because its initialiser asks the engine inside world for the mixer.
    Mixer& mixer = world.engine().subsystem<Mixer>();
};

TEST_F(Mixing, OneSourceAtHalfVolumeGivesHalfItsSamplesOnBothSides) {
    auto clip = ramp(5000);
    Audio_source& s = source(clip, 0.5f);
    s.play();
    std::vector<float> left = step(2), right;
    ASSERT_EQ(left.size(), 2 * k_frames_per_step);
    // Stop followed by play starts again at the first sample, so the right side can be compared
    // from index 0 as well.
    s.stop();
    s.play();
    right = step(2, 1);
    for (std::size_t i = 0; i < left.size(); ++i) {
        ASSERT_FLOAT_EQ(left[i], 0.5f * clip->samples()[i]) << i;
        ASSERT_FLOAT_EQ(right[i], 0.5f * clip->samples()[i]) << i;
    }
}

TEST_F(Mixing, AStereoClipKeepsItsSides) {
    Audio_source& s = source(clip_of({0.1f, -0.2f, 0.3f, -0.4f}, 2), 1);
    s.play();
    world.step_frames(1);
    std::vector<float> out = mixer.take_output();
    ASSERT_GE(out.size(), 6u);
    // Two stereo frames fill four values; the third frame is silent because the clip has ended.
    EXPECT_EQ((std::vector<float>(out.begin(), out.begin() + 6)),
              (std::vector<float>{0.1f, -0.2f, 0.3f, -0.4f, 0, 0}));
}

TEST_F(Mixing, AOneShotOverAPlayingLoopSumsThemAndTheSumIsClamped) {
    Audio_source& s = source(clip_of(std::vector<float>(100, 0.25f)), 0.8f, true);
    s.play();
    // A one-shot is scaled by the source's volume and by its own: 0.8 * 0.5 * 0.5 = 0.2. With the
    // loop's 0.8 * 0.25 = 0.2 the sum is 0.4 for 300 frames, then 0.2 once the one-shot has ended.
    s.play_one_shot(clip_of(std::vector<float>(300, 0.5f)), 0.5f);
    std::vector<float> out = step(1);
    for (std::size_t i = 0; i < out.size(); ++i)
        ASSERT_FLOAT_EQ(out[i], i < 300 ? 0.8f * 0.25f + 0.8f * 0.5f * 0.5f : 0.8f * 0.25f) << i;
    EXPECT_TRUE(s.is_playing());

    // The first source still loops and adds 0.2 to this one. 0.2 + 0.9 = 1.1 is cut to 1, while
    // 0.2 - 0.9 = -0.7 is in range and stays as it is.
    Audio_source& loud = source(clip_of({0.9f, -0.9f}), 1, true);
    loud.play();
    out = step(1);
    EXPECT_FLOAT_EQ(out[0], 1.0f) << "0.2 + 0.9 is clamped to 1";
    EXPECT_FLOAT_EQ(out[1], 0.2f - 0.9f);
}

TEST_F(Mixing, ALoopWrapsAndAnEndedClipIsSilent) {
    auto clip = ramp(300);
    Audio_source& looped = source(clip, 1, true);
    looped.play();
    std::vector<float> out = step(2);
    for (std::size_t i = 0; i < out.size(); ++i)
        ASSERT_FLOAT_EQ(out[i], clip->samples()[i % 300]) << i;
    EXPECT_TRUE(looped.is_playing());

    looped.set_loop(false);  // the playing sound finishes its round and ends
    out = step(1);
    // Two steps are 1470 frames, four rounds of 300 and 270 frames of the fifth, so 30 frames
    // remain before silence.
    const std::size_t left_in_round = 300 - (2 * k_frames_per_step) % 300;
    for (std::size_t i = 0; i < out.size(); ++i)
        ASSERT_FLOAT_EQ(
            out[i], i < left_in_round ? clip->samples()[(2 * k_frames_per_step + i) % 300] : 0.0f)
            << i;
    EXPECT_FALSE(looped.is_playing());
}

TEST_F(Mixing, StopDisableAndDestroySilenceASource) {
    auto clip = ramp(100000);
    Audio_source& s = source(clip, 1, true);
    struct Case {
        const char* name;
        std::function<void()> silence;
    };
    // The cases share one source and run in order. Destroying the object has to come last, because
    // the loop begins by using `s` again, and for that case is_playing() is not asked afterwards.
    const Case cases[] = {
        {"stop", [&] { s.stop(); }},
        {"disable", [&] { s.set_enabled(false); }},
        {"deactivate the object", [&] { s.object().set_active(false); }},
        {"destroy the object", [&] { world.engine().destroy(s.object()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.set_enabled(true);
        s.object().set_active(true);
        s.play();
        s.play_one_shot(clip);
        // The ramp has no zero or negative sample, so a positive value shows that the source was
        // really sounding before it is silenced.
        EXPECT_GT(step(1)[10], 0.0f);
        c.silence();
        std::vector<float> out = step(1);
        // The whole step is silent from its first frame on, so the one-shot has to stop along with
        // the loop.
        EXPECT_EQ(out, std::vector<float>(k_frames_per_step, 0.0f));
        if (std::string(c.name) != "destroy the object") {
            EXPECT_FALSE(s.is_playing());
        }
    }
}

TEST_F(Mixing, APlayedClipEndsAndPlayOnAwakeStartsOnEnable) {
    Audio_source& s = source(ramp(500));
    s.play();
    EXPECT_TRUE(s.is_playing());
    std::vector<float> out = step(1);
    // The clip's last sample sits at index 499, and the same step continues with silence.
    EXPECT_FLOAT_EQ(out[499], ramp(500)->samples()[499]);
    EXPECT_EQ(out[500], 0.0f);
    EXPECT_FALSE(s.is_playing());

    Scene_object& o = world.inactive_object("Awake");
    Audio_source& awake = o.add_component<Audio_source>();
    awake.set_clip(ramp(5000));
    // Ignored while the object is inactive and not remembered for later; the sound that starts
    // below comes from the source waking.
    awake.play();
    EXPECT_FALSE(awake.is_playing()) << "a source that is not active plays nothing";
    o.set_active(true);
    EXPECT_TRUE(awake.is_playing());
    o.set_active(false);
    o.set_active(true);
    EXPECT_FLOAT_EQ(step(1)[0], 0.01f) << "enabled again, it starts from the beginning";
}

TEST_F(Mixing, AClipAtAnotherRateIsResampled) {
    // At half the mixer's rate each output frame moves half a clip frame, so values in between are
    // interpolated: 0.01 and 0.02 come out as 0.01, 0.015, 0.02.
    auto clip = ramp(200, Mixer::k_sample_rate / 2);
    Audio_source& s = source(clip);
    s.play();
    std::vector<float> out = step(1);
    const auto& in = clip->samples();
    // Stops before the last sample, which has no right-hand neighbour to average with; below, the
    // end is checked only for sound and then silence.
    for (std::size_t k = 0; k + 1 < 200; ++k) {
        ASSERT_FLOAT_EQ(out[2 * k], in[k]) << k;
        ASSERT_FLOAT_EQ(out[2 * k + 1], (in[k] + in[k + 1]) / 2) << k;
    }
    EXPECT_GT(out[399], 0.0f);
    EXPECT_EQ(out[400], 0.0f) << "half the rate, twice the length";
}

TEST_F(Mixing, TheNullDevicePullsExactlyTheFramesOfTheEnginesClock) {
    struct Case {
        float frame_seconds;
        int frames;
        float time_scale;
        std::size_t expected;
    };
    // Output follows real frame time and not the time scale: 30 frames of 1/60 s give 22050 even
    // at scale 0. Ten frames of 0.1 s must give exactly 44100, so rounding of single frames may
    // not add up.
    for (Case c :
         {Case{1 / 60.0f, 60, 1, 44100}, Case{1 / 30.0f, 7, 1, 7 * 1470}, Case{0.1f, 10, 1, 44100},
          Case{1 / 60.0f, 30, 0, 22050}, Case{1 / 60.0f, 30, 0.5f, 22050}}) {
        SCOPED_TRACE(testing::Message() << c.frames << " frames of " << c.frame_seconds
                                        << " s at scale " << c.time_scale);
        Test_world w;
        Mixer& m = w.engine().subsystem<Mixer>();
        m.set_capture(true);
        w.engine().time().time_scale = c.time_scale;
        w.step_frames(c.frames, c.frame_seconds);
        // Two floats for each frame, left and right.
        EXPECT_EQ(m.take_output().size(), 2 * c.expected);
    }
}

// Without capture the null device only moves voices on: taken up again later, the output is
// the one a mixer capturing all along gives, and sounds end on the same frame.
TEST(Null_device, VoicesMoveOnWithoutCaptureExactlyAsWhenMixed) {
    // One world with the same two sources, built twice so that the runs differ only in whether
    // output is captured.
    struct Run {
        Test_world world;
        Mixer& mixer = world.engine().subsystem<Mixer>();
        Audio_source* loop = nullptr;
        Audio_source* once = nullptr;
        explicit Run(bool capture) {
            mixer.set_capture(capture);
            // A rate that is no divisor of the mixer's, so that positions carry fractions.
            loop = &add("Loop", ramp(1234, 31000), true);
            // 9000 frames at 22050 Hz last 18000 output frames. At 735 a step the clip ends during
            // the 25th of the 40 steps, so the loop below compares both runs before, at and after
            // its end.
            once = &add("Once", ramp(9000, 22050), false);
        }
        Audio_source& add(const char* name, std::shared_ptr<const Audio_clip> clip, bool looped) {
            Audio_source& s = world.object(name).add_component<Audio_source>();
            s.set_clip(std::move(clip));
            s.set_loop(looped);
            s.play();
            return s;
        }
    };
    Run mixed(true), skipped(false);
    for (int frame = 0; frame < 40; ++frame) {
        mixed.world.step_frames(1);
        skipped.world.step_frames(1);
        ASSERT_EQ(mixed.once->is_playing(), skipped.once->is_playing()) << "frame " << frame;
    }
    EXPECT_FALSE(skipped.once->is_playing()) << "18000 frames of output: the clip has ended";
    EXPECT_TRUE(skipped.loop->is_playing());
    // Drops the output captured so far, so that both mixers hold just the three frames that
    // follow.
    mixed.mixer.take_output();
    skipped.mixer.set_capture(true);
    mixed.world.step_frames(3);
    skipped.world.step_frames(3);
    // Compared exactly: the looping voice must stand at the same fractional position in both runs.
    EXPECT_EQ(skipped.mixer.take_output(), mixed.mixer.take_output());
}

// A clip read from a file is decoded when first mixed: the null device without capture moves
// its voice on by its length alone, and a WAV file's samples come out as they were written.
TEST(Null_device, AClipIsDecodedOnlyWhenItIsFirstMixed) {
    int decoded = 0;
    // Built from a frame count and a function that supplies the samples, so its length is known
    // before anything is decoded.
    auto clip = std::make_shared<const Audio_clip>("Lazy", 1, Mixer::k_sample_rate, 1000, [&] {
        ++decoded;
        return std::vector<float>(1000, 0.25f);
    });
    Test_world w;
    Mixer& m = w.engine().subsystem<Mixer>();
    Audio_source& s = w.object("Source").add_component<Audio_source>();
    s.set_clip(clip);
    s.set_loop(true);
    s.play();
    // Five steps are 3675 frames, more than three rounds of the clip, so even looping must work
    // from the length alone.
    w.step_frames(5);
    EXPECT_EQ(decoded, 0);
    EXPECT_EQ(clip->frames(), 1000u);
    m.set_capture(true);
    w.step_frames(1);
    EXPECT_EQ(decoded, 1);
    EXPECT_EQ(m.take_output(), std::vector<float>(2 * k_frames_per_step, 0.25f));
    w.step_frames(1);
    EXPECT_EQ(decoded, 1) << "once";

    const std::vector<float> written = {0.5f, -0.25f, 0.0f, 1.0f};
    auto parsed = parse_wav(encode_wav_pcm16(Audio_clip("w", 1, 8000, written)), "test", "w");
    ASSERT_TRUE(parsed) << parsed.error;
    EXPECT_EQ(parsed.clip->frames(), 4u);
    ASSERT_EQ(parsed.clip->samples().size(), 4u);
    // A 16-bit sample cannot hold 1.0; the nearest is 32767 / 32768, hence a tolerance of one
    // step.
    for (std::size_t i = 0; i < written.size(); ++i)
        EXPECT_NEAR(parsed.clip->samples()[i], written[i], 1.0 / 32768) << i;
}

// --- The sound card ----------------------------------------------------------------------------


TEST_F(Mixing, NoSoundCardFallsBackToTheNullDeviceWithOneLogLine) {
    // SDL reads this variable when audio is opened, so it has to be set before open_sound_card().
    Env_override driver("SDL_AUDIODRIVER", "no_such_driver");
    Log_capture log;
    EXPECT_FALSE(mixer.open_sound_card());
    EXPECT_FALSE(mixer.on_sound_card());
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("no sound card"));
    Audio_source& s = source(clip_of({0.5f}, 1), 1, true);
    s.play();
    EXPECT_EQ(step(1), std::vector<float>(k_frames_per_step, 0.5f)) << "mixing goes on";
}

TEST_F(Mixing, TheSoundCardMixesOnItsOwnThread) {
    // SDL's dummy driver plays to nowhere but still asks for audio, so the test needs no sound
    // hardware.
    Env_override driver("SDL_AUDIODRIVER", "dummy");
    Log_capture log;
    ASSERT_TRUE(mixer.open_sound_card());
    EXPECT_TRUE(log.lines().empty());
    auto clip = ramp(2000);
    Audio_source& s = source(clip, 1, true);
    // The device's thread mixes while the main thread changes the same channels.
    for (int i = 0; i < 200; ++i) {
        // Nothing is compared inside this loop, since what the card's thread mixes depends on
        // timing. Starting, adding one-shots, changing the volume and stopping every third round
        // make the two threads overlap on the same voices.
        s.play();
        s.play_one_shot(clip, 0.5f);
        s.set_volume(static_cast<float>(i % 10) / 10.0f);
        world.step_frames(1);
        if (i % 3 == 0) s.stop();
    }
    EXPECT_TRUE(mixer.take_output().empty()) << "the null device is idle while the card plays";
    // Once the card is closed, output is again produced by stepping the world, which the last
    // check relies on.
    mixer.close_sound_card();
    EXPECT_FALSE(mixer.on_sound_card());
    s.play();
    EXPECT_EQ(step(1).size(), k_frames_per_step) << "back on the null device";
}

}  // namespace

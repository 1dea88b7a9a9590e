/*
 * Exercises video playback end to end against a simulated world whose clock moves only when a test
 * steps it, so frame numbers can be worked out exactly. Most tests write a short clip of flat grey
 * frames, attach a player to a scene object, step time, and compare both the reported frame index
 * and the decoded pixels with the frame expected at that time. A shipped clip covers real content,
 * and deliberately broken files cover the error path. A player is configured while its object is
 * inactive, because activation is what wakes it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/assets/media_paths.h"
#include "platform/scene/behaviour.h"
#include "platform/video/video_clip.h"
#include "platform/video/video_player.h"
#include "platform/video/video_writer.h"
#include "support/test_world.h"

using namespace platform;
using test_support::Temp_dir;
using test_support::Test_world;
using namespace std::string_literals;

namespace {

// Eight frames at ten a second make the clip 0.8 s long; the end and loop checks below rely on
// that length.
constexpr int k_fps = 10;
constexpr int k_frames = 8;
constexpr int k_w = 64, k_h = 32;

// The grey level of frame i of the made clip: far enough apart to tell frames from each other
// through lossy coding.
int grey_of(long long frame) {
    // Frame 0 is 20 and frame 7 is 216, so every level fits a byte. Neighbours lie 28 apart, which
    // keeps the tolerance of 6 used by the tests from accepting the wrong frame.
    return 20 + 28 * static_cast<int>(frame);
}

// Writes a clip of k_frames flat grey frames at k_fps.
std::filesystem::path make_clip(const Temp_dir& dir) {
    std::filesystem::path path = dir / "steps.mp4";
    std::string error;
    auto writer = Video_writer::create(path, k_w, k_h, k_fps, 400000, error);
    EXPECT_NE(writer, nullptr) << error;
    // Filled with 255 so that the fourth byte of each pixel stays at full value; the loop below
    // rewrites only the other three.
    std::vector<std::uint8_t> px(static_cast<std::size_t>(k_w * k_h * 4), 255);
    for (int f = 0; f < k_frames; ++f) {
        for (std::size_t i = 0; i < px.size(); ++i)
            if (i % 4 != 3) px[i] = static_cast<std::uint8_t>(grey_of(f));
        EXPECT_TRUE(writer->write_frame(px)) << writer->error();
    }
    // Finishing comes before the path is handed out, so the players open a completed file.
    EXPECT_TRUE(writer->finish()) << writer->error();
    return path;
}

// The grey level in the middle of the player's current frame.
int centre_grey(const Video_player& p) {
    const auto& px = p.frame_pixels();
    // Byte offset of the middle pixel at four bytes a pixel: for 64 x 32 it is (16 * 64 + 32) * 4
    // = 4224. With no frame loaded the buffer is empty and the result is -1, which matches no grey
    // level.
    std::size_t i = (static_cast<std::size_t>(p.frame_height() / 2) *
                         static_cast<std::size_t>(p.frame_width()) +
                     static_cast<std::size_t>(p.frame_width() / 2)) *
                    4;
    return i < px.size() ? px[i] : -1;
}

class Video : public ::testing::Test {
  protected:
    // A player on its own object, set up before it wakes.
    Video_player& player(std::shared_ptr<const Video_clip> clip, bool play_on_awake = false,
                         bool looping = false) {
        // The object starts inactive so that the flags and the clip are in place before the player
        // wakes.
        Scene_object& o = world.inactive_object("Screen");
        Video_player& p = o.add_component<Video_player>();
        p.play_on_awake = play_on_awake;
        p.looping = looping;
        p.set_clip(std::move(clip));
        o.set_active(true);
        return p;
    }
    // The frame the made clip should show after `t` seconds of play.
    static long long frame_at(double t) {
        // The small addition absorbs rounding: a sum of float steps meant to reach 0.3 s may fall
        // just short, and would otherwise floor to frame 2 instead of 3.
        return static_cast<long long>(std::floor(t * k_fps + 1e-6));
    }

    // Declared before the world, so it is destroyed after it and outlives the players that use its
    // files.
    Temp_dir dir;
    Test_world world;
};

TEST_F(Video, TheShippedClipPreparesPlaysThroughInGameTimeAndStops) {
    Video_player& p = player(Video_clip::from_asset("intro.mp4"));
    p.prepare();
    ASSERT_TRUE(p.is_prepared()) << p.error();
    EXPECT_EQ(p.frame_width(), 320);
    EXPECT_EQ(p.frame_height(), 180);
    EXPECT_EQ(p.frame_pixels().size(), 320u * 180u * 4u);
    EXPECT_EQ(p.frame_index(), 0);
    EXPECT_FALSE(p.is_playing());

    p.play();
    ASSERT_TRUE(p.is_playing());
    long long last_index = 0;
    int frames_stepped = 0;
    // The cap of 600 steps turns a clip that never ends into a failed check instead of a hang.
    while (p.is_playing() && frames_stepped < 600) {
        world.step_frames(1);
        ++frames_stepped;
        EXPECT_GE(p.frame_index(), last_index) << "frames only go forward";
        last_index = p.frame_index();
        if (frames_stepped == 60) {
            EXPECT_EQ(p.frame_index(), 24) << "after one second at 24 frames a second";
        }
    }
    EXPECT_EQ(last_index, 59) << "every one of the 60 frames was reached";
    EXPECT_EQ(frames_stepped, 150) << "2.5 s at 60 steps a second";
    EXPECT_TRUE(p.is_prepared());
}

TEST_F(Video, FramesFollowScaledGameTime) {
    Video_player& p = player(Video_clip::from_file(make_clip(dir)));
    p.play();
    ASSERT_TRUE(p.is_playing()) << p.error();
    EXPECT_NEAR(centre_grey(p), grey_of(0), 6);
    double t = 0;
    struct Step {
        float scale;
        int frames;
    };
    // Game time reaches 0.2, 0.3, 0.3, 0.5 and 0.6 s after the five entries, so the frames are 2,
    // 3, 3, 5 and 6. Scale 0 must hold the frame, and the total stays below 0.8 s so that the clip
    // is still playing at the end.
    for (Step s : {Step{1, 6}, Step{0.5f, 6}, Step{0, 10}, Step{2, 3}, Step{1, 3}}) {
        world.engine().time().time_scale = s.scale;
        for (int i = 0; i < s.frames; ++i) {
            world.step_frames(1, 1.0f / 30.0f);
            t += (1.0f / 30.0f) * s.scale;
            SCOPED_TRACE(testing::Message() << "t = " << t << " at scale " << s.scale);
            ASSERT_EQ(p.frame_index(), frame_at(t));
            ASSERT_NEAR(centre_grey(p), grey_of(frame_at(t)), 6) << "the pixels are that frame's";
        }
    }
    EXPECT_TRUE(p.is_playing());
}

TEST_F(Video, AClipEndsUnlessItLoops) {
    auto clip = Video_clip::from_file(make_clip(dir));
    Video_player& once = player(clip);
    Video_player& looped = player(clip, false, true);
    once.play();
    looped.play();
    const double start = world.engine().time().time;
    // The index wraps on each loop but the serial keeps growing, so it can count frame changes
    // across rounds.
    const long long serial = looped.frame_serial();
    world.step_seconds(0.79f, 0.01f);
    EXPECT_TRUE(once.is_playing()) << "the last frame is still showing";
    world.step_seconds(0.02f, 0.01f);
    EXPECT_FALSE(once.is_playing()) << "ended after 8 frames at 10 a second";
    EXPECT_EQ(once.frame_index(), k_frames - 1);

    world.step_seconds(1.0f, 0.01f);
    // About 1.81 s have passed, and 1.81 - 2 * 0.8 leaves 0.21 s, which is frame 2. The bounds
    // checked next leave room for an extra step without changing that frame.
    const double in_round = std::fmod(world.engine().time().time - start, 0.8);
    ASSERT_GT(in_round, 0.205);  // the third round, away from a frame's edge
    ASSERT_LT(in_round, 0.29);
    EXPECT_TRUE(looped.is_playing());
    EXPECT_EQ(looped.frame_index(), frame_at(in_round));
    EXPECT_NEAR(centre_grey(looped), grey_of(frame_at(in_round)), 6);
    // Some 18 frame changes happen in 1.81 s, against the 16 of two full rounds.
    EXPECT_GT(looped.frame_serial(), serial + 2 * k_frames)
        << "a new frame for the renderer at each change";

    once.play();
    EXPECT_TRUE(once.is_playing()) << "played again after its end";
    EXPECT_EQ(once.frame_index(), 0);
    EXPECT_NEAR(centre_grey(once), grey_of(0), 6);
}

TEST_F(Video, StopRewindsAndKeepsTheClipPrepared) {
    Video_player& p = player(Video_clip::from_file(make_clip(dir)));
    p.play();
    world.step_seconds(0.45f, 0.05f);
    EXPECT_EQ(p.frame_index(), 4);
    p.stop();
    EXPECT_FALSE(p.is_playing());
    EXPECT_TRUE(p.is_prepared());
    EXPECT_EQ(p.frame_index(), 0);
    EXPECT_NEAR(centre_grey(p), grey_of(0), 6);
    world.step_frames(3);
    EXPECT_EQ(p.frame_index(), 0) << "a stopped player does not advance";
    p.play();
    // Had stop() kept the old position, play would resume from 0.45 s and reach frame 7 rather
    // than 2.
    world.step_seconds(0.25f, 0.05f);
    EXPECT_EQ(p.frame_index(), 2);
}

// Sets its player's clip when it starts, as a loading scene does with a self-starting player.
class Clip_setter : public Behaviour {
  public:
    Video_player* target = nullptr;
    std::shared_ptr<const Video_clip> clip;
    void on_start() override { target->set_clip(clip); }
};

TEST_F(Video, PlayOnAwakeStartsWithTheClipSetBeforeTheFirstFrame) {
    auto clip = Video_clip::from_file(make_clip(dir));
    for (bool awake : {true, false}) {
        SCOPED_TRACE(awake ? "play on awake" : "waits for play()");
        Scene_object& o = world.inactive_object("Loading screen");
        Clip_setter& setter = o.add_component<Clip_setter>();
        Video_player& p = o.add_component<Video_player>();
        p.play_on_awake = awake;
        // Both fields must be set before activation, since on_start uses the target without
        // checking it.
        setter.target = &p;
        setter.clip = clip;
        o.set_active(true);
        world.step_frames(1);
        EXPECT_EQ(p.is_playing(), awake);
        // Without play on awake, merely receiving a clip does not prepare it.
        EXPECT_EQ(p.is_prepared(), awake);
    }
}

TEST_F(Video, AFileThatCannotBePlayedIsAnErrorAndThePlayerStaysUnprepared) {
    auto write = [&](const char* name, const std::string& bytes) {
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before its path is returned.
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return dir / name;
    };
    std::string intro_head;
    {
        std::ifstream in(*video_asset_path(media_root(nullptr), "intro.mp4"), std::ios::binary);
        intro_head.resize(4000);
        in.read(intro_head.data(), 4000);
    }
    // The s suffix keeps the whole literal; a conversion from a plain char pointer would stop at
    // the first zero byte.
    std::string wav =
        "RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x44\xac\0\0\x88\x58\x01\0\x02\0\x10\0data\0\0\0\0"s;
    struct Case {
        const char* name;
        std::filesystem::path path;
        const char* message;
    };
    // Two cases match only "cannot be", leaving open at which stage the file is refused.
    const Case cases[] = {
        {"missing", dir / "gone.mp4", "cannot be opened"},
        {"not a video", write("noise.mp4", std::string(3000, 'x')), "cannot be"},
        {"cut short", write("cut.mp4", intro_head), "cannot be"},
        {"sound only", write("sound.wav", wav), "has no video stream"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log_capture log;
        Video_player& p = player(Video_clip::from_file(c.path));
        p.prepare();
        EXPECT_FALSE(p.is_prepared());
        p.play();
        EXPECT_FALSE(p.is_playing());
        // Preparing, playing and these steps each give the player a chance to retry, yet the log
        // may hold a single report.
        world.step_frames(2);
        EXPECT_TRUE(p.frame_pixels().empty());
        EXPECT_NE(p.error().find(c.path.string()), std::string::npos) << p.error();
        EXPECT_NE(p.error().find(c.message), std::string::npos) << p.error();
        EXPECT_EQ(log.count(c.path.string()), 1u) << "reported once, not at every attempt";
    }
    Log_capture log;
    // A name that climbs out of the asset folder yields a null clip and a log line; a player given
    // a null clip then reports its own error when prepared.
    EXPECT_EQ(Video_clip::from_asset("../../etc/passwd"), nullptr);
    EXPECT_TRUE(log.contains("not a valid asset name"));
    Video_player& none = player(nullptr);
    none.prepare();
    EXPECT_FALSE(none.is_prepared());
    EXPECT_NE(none.error().find("no clip"), std::string::npos);
}

}  // namespace

/*
 * Plays an intro clip through PlayVideo and checks when the target scene "Next" is loaded. start()
 * builds the player and the behaviour on an inactive object and enables it once both are linked.
 * From there the target is reached by one of three ways: the clip ends, Escape is pressed, or the
 * clip fails to become ready in time.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "flow_fixture.h"
#include "platform/video/video_player.h"
#include "scenes/play_video.h"

using namespace platform;
using flow_test::Flow_world;

namespace {

// A video scene made in code: the player and the behaviour, with the intro clip of the shipped
// assets, targeting the scene "Next" of a small build.
class Play_video : public ::testing::Test {
  protected:
    Play_video() : flow({"Zero", "Next"}) {
        std::filesystem::create_directories(flow.assets.root() / "video");
        std::filesystem::copy_file(test_support::shipped_assets() / "video" / "intro.mp4",
                                   flow.assets.root() / "video" / "intro.mp4");
        flow.configure();
    }
    void start(std::shared_ptr<const Video_clip> clip, bool looping = false) {
        auto& o = flow.world.inactive_object("Video");
        player = &o.add_component<Video_player>();
        // With automatic playback off, a playing clip proves that PlayVideo started it.
        player->play_on_awake = false;
        player->looping = looping;
        video = &o.add_component<PlayVideo>();
        video->Scene_name = "Next";
        video->Video_player.reset(player);
        video->Video_clip = std::move(clip);
        o.set_active(true);
    }
    std::shared_ptr<const Video_clip> intro() { return Video_clip::from_asset("intro.mp4"); }
    bool loaded() { return flow.active() == "Next"; }

    Flow_world flow;
    Video_player* player = nullptr;
    PlayVideo* video = nullptr;
};

TEST_F(Play_video, PlaysTheClipToItsEndThenLoadsTheTarget) {
    start(intro());
    flow.world.step_frames(1);
    EXPECT_TRUE(video->Active);
    EXPECT_TRUE(player->is_playing());
    EXPECT_EQ(player->clip()->name(), "intro.mp4");
    // About 2.2 s in, the 2.5 s clip is still running; another 0.5 s take it past its end.
    flow.world.step_seconds(2.2f);  // the clip lasts 2.5 s
    EXPECT_FALSE(loaded());
    flow.world.step_seconds(0.5f);
    EXPECT_TRUE(loaded());
}

TEST_F(Play_video, ALoopingClipNeverEndsAndEscapeLeavesAtAnyMoment) {
    start(intro(), true);
    // Six seconds cover more than two rounds of the clip, so a load at the end of a round would
    // show.
    flow.world.step_seconds(6);
    EXPECT_FALSE(loaded());
    flow.press(Key_code::Escape);
    EXPECT_TRUE(loaded());
}

TEST_F(Play_video, EscapeInTheFirstFrameLoadsTheTargetAtOnce) {
    start(intro(), true);
    Ref<Video_player> ref(player);
    // The press is scripted for the coming frame, the first one the new behaviour gets, so leaving
    // must not depend on the clip having started.
    flow.world.engine().subsystem<Input>().set_script(
        Input_script().key_press(flow.world.engine().time().frame + 1, Key_code::Escape));
    flow.world.step_frames(1);
    EXPECT_TRUE(loaded());
    EXPECT_FALSE(ref) << "the video scene is gone";
}

TEST_F(Play_video, AClipThatCannotBePreparedIsWaitedForOneSecondThenSkipped) {
    // The file does not exist, so the clip cannot become ready: after 0.9 s the behaviour still
    // waits, and by 1.1 s it has given up and loaded the target.
    start(Video_clip::from_file(flow.assets.root() / "video" / "missing.mp4"));
    flow.world.step_seconds(0.9f);
    EXPECT_FALSE(video->Active);
    EXPECT_FALSE(loaded());
    flow.world.step_seconds(0.2f);
    EXPECT_TRUE(loaded());
}

}  // namespace

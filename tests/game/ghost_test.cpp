#include <gtest/gtest.h>

#include "game/autoplay.h"
#include "game/game_types.h"
#include "launch/run_ghost.h"
#include "platform/base/log.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/transform.h"
#include "support/asset_folder.h"
#include "support/test_world.h"

using namespace platform;
using test_support::Test_world;

namespace {

Run_ghost::Pose pose_at(float z) {
    Run_ghost::Pose pose;
    for (size_t i = 0; i < Run_ghost::Part_names().size(); ++i) {
        pose.positions.push_back({0.5f * static_cast<float>(i), 1.25f, z});
        pose.rotations.push_back({0, 0.6f, 0, 0.8f});
    }
    return pose;
}

TEST(Run_ghost, ARecordingReadsBackAndABrokenOneReadsAsNone) {
    const std::vector<Run_ghost::Pose> poses{pose_at(0), pose_at(12.5f)};
    const std::string text = Run_ghost::Encode(0.05f, poses);
    float dt = 0;
    std::vector<Run_ghost::Pose> back;
    ASSERT_TRUE(Run_ghost::Decode(text, dt, back));
    EXPECT_FLOAT_EQ(dt, 0.05f);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_FLOAT_EQ(back[1].positions[3].x, 1.5f);
    EXPECT_FLOAT_EQ(back[1].positions[3].z, 12.5f);
    EXPECT_FLOAT_EQ(back[1].rotations[0].w, 0.8f);
    const std::string broken[] = {
        "",
        "ghost 2" + text.substr(7),                 // another format
        text.substr(0, text.size() - 6),            // cut short
        text + " 1.000",                            // more than it says
        "poses 1 0.05 11 2" + text.substr(17),      // not a ghost
    };
    for (const std::string& b : broken) {
        SCOPED_TRACE(b.substr(0, 20));
        std::vector<Run_ghost::Pose> none;
        EXPECT_FALSE(Run_ghost::Decode(b, dt, none));
        EXPECT_TRUE(none.empty());
    }
}

class Ghost_level : public ::testing::Test {
protected:
    // Plays Level_1 under the autoplay to its end; returns the scene's ghost figure.
    Scene_object* play(float aim, int frames_after_launch = -1) {
        auto& scenes = world.engine().subsystem<Scene_manager>();
        EXPECT_TRUE(scenes.configure(game_registry(), Asset_paths(test_support::shipped_assets()))
                        .empty());
        EXPECT_TRUE(scenes.load_scene_now("Level_1"));
        Autoplay_settings settings;
        settings.aim = aim;
        Autoplay player(world.engine(), settings);
        Scene_object* figure = find_by_path(*world.engine().active_scene(), "Figure");
        int launched_for = 0;
        while (!player.done()) {
            player.before_frame();
            world.engine().step_frame(1.0f / 60.0f);
            if (figure->active_in_hierarchy() && ++launched_for == frames_after_launch) break;
        }
        return find_by_path(*world.engine().active_scene(), "Ghost_figure");
    }
    Test_world world;
};

TEST_F(Ghost_level, TheBestRunIsKeptAndFlownAgainOnTheGhost) {
    Scene_object* ghost = play(-0.1f);
    ASSERT_TRUE(ghost);
    EXPECT_FALSE(ghost->active_self()) << "no best run yet, no ghost";
    const std::string stored = world.store().get_string("Ghost1");
    float dt = 0;
    std::vector<Run_ghost::Pose> best;
    ASSERT_TRUE(Run_ghost::Decode(stored, dt, best)) << stored.substr(0, 40);
    ASSERT_GT(best.size(), 20u);

    // The next run: half a second after its launch the ghost stands where the best run stood
    // then, sample 10 at 0.05 s a sample, within the 3 decimals the store keeps. The launch comes
    // in the scheduler, after the frame's updates: the ghost's clock reads 0 on the next frame,
    // and 30 / 60 s on the 32nd frame that ends with the figure in flight.
    ghost = play(0.6f, 32);
    ASSERT_TRUE(ghost && ghost->active_self());
    const Vec3 at = ghost->transform().position();
    EXPECT_NEAR(at.x, best[10].positions[0].x, 0.01f);
    EXPECT_NEAR(at.z, best[10].positions[0].z, 0.01f);
    EXPECT_GT(best[10].positions[0].z, best[0].positions[0].z) << "it has flown";
}

TEST_F(Ghost_level, TheSettingTurnsItOffAndABrokenGhostIsLoggedAndIgnored) {
    world.store().set_string("Ghost1", "ghost 1 garbage");
    Log_capture log;
    Scene_object* ghost = play(0.6f, 30);
    ASSERT_TRUE(ghost);
    EXPECT_FALSE(ghost->active_self());
    EXPECT_TRUE(log.contains("ghost: the stored best run of Ghost1 cannot be read"));

    world.store().set_int("Ghost_bool", 0);
    play(-0.1f);  // a best run, kept though the ghost is off
    ASSERT_FALSE(world.store().get_string("Ghost1").starts_with("ghost 1 garbage"));
    ghost = play(0.6f, 30);
    EXPECT_FALSE(ghost->active_self()) << "switched off";
}

}  // namespace

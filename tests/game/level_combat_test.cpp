/*
 * Plays the shipped combat level in a test world and checks what the fight does to the figure, the
 * enemies and the moving parts. One path loads the level, lets an Autoplay drive it and samples
 * the scene after each frame, keeping sets and maxima so that something brief still counts at the
 * end. The other skips the autoplay and scripts a single tap on the shoot button. Both need the
 * level loaded and stepped once before they look objects up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "characters/ai_enemy_standart.h"
#include "characters/health.h"
#include "core/game_administrator.h"
#include "game/autoplay.h"
#include "game/game_types.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_manager.h"
#include "support/asset_folder.h"
#include "support/test_world.h"

using namespace platform;
using test_support::shipped_assets;
using test_support::Test_world;

namespace {

// What happened in one autoplayed run of the combat level, as the frames went by.
struct Combat_record {
    std::set<std::string> tracking, attacking;
    int figure_hit_points_lost = 0;
    // The largest number of marks active in one frame, not a total over the run.
    int marks_seen = 0;
    // Farthest straight-line distance from the start, so a part that swings out and comes back
    // keeps its peak.
    float slider_travel = 0;
    float swing_travel = 0;
    bool done = false;
    std::string outcome;
};

int figure_hit_points(Engine& engine) {
    Scene_object* figure = find_by_path(*engine.active_scene(), "Figure");
    // No figure counts as 0 hit points instead of stopping the test.
    if (!figure) return 0;
    int sum = 0;
    for (Health* h : figure->get_components_in_children<Health>(true)) sum += h->Health_active;
    return sum;
}

// The combat level as shipped, loaded and started on a 1280 x 720 screen.
void load_combat_level(Test_world& world) {
    // The fatal assertions below need a function that returns void, so the world is the caller's
    // and comes in by reference.
    world.engine().subsystem<Screen>().set_size(1280, 720);
    auto& scenes = world.engine().subsystem<Scene_manager>();
    ASSERT_TRUE(scenes.configure(game_registry(), Asset_paths(shipped_assets())).empty());
    ASSERT_TRUE(scenes.load_scene_now("Level_combat"));
    world.step_frames(1);
}

Combat_record play_combat_level(Autoplay_settings settings) {
    Test_world world;
    Engine& engine = world.engine();
    load_combat_level(world);

    Combat_record r;
    // Taken after the load's one frame and before the player acts, as the base for the loss worked
    // out at the end.
    const int full = figure_hit_points(engine);
    Scene_object* slider = engine.find_object("Slider_1");
    Scene_object* swing = engine.find_object("Swing_1_block");
    const Vec3 slider_start = slider ? slider->transform().position() : Vec3{};
    const Vec3 swing_start = swing ? swing->transform().position() : Vec3{};
    Autoplay player(engine, settings);
    // The cap of 7200 frames, two minutes at 60 a second, ends a run that the player never reports
    // as done.
    for (int frame = 0; frame < 60 * 120 && !player.done(); ++frame) {
        player.before_frame();
        world.step_frames(1);
        for (AI_enemy_standart* e : engine.find_all_active<AI_enemy_standart>()) {
            if (e->Target) r.tracking.insert(e->object().name());
            if (e->Anim && e->Anim->get_bool("Attack")) r.attacking.insert(e->object().name());
        }
        int marks = 0;
        for (auto& o : engine.active_scene()->objects())
            if (o->name() == "Shot_mark" && o->active_in_hierarchy()) ++marks;
        // Marks are counted afresh each frame: counts of 2, 5 and 1 leave 5 here.
        r.marks_seen = std::max(r.marks_seen, marks);
        if (slider)
            r.slider_travel =
                std::max(r.slider_travel, distance(slider->transform().position(), slider_start));
        if (swing)
            r.swing_travel =
                std::max(r.swing_travel, distance(swing->transform().position(), swing_start));
    }
    // A timed-out player does not count as done, and a run stopped by the frame cap leaves done()
    // false.
    r.done = player.done() && !player.timed_out();
    r.outcome = player.figures().outcome;
    r.figure_hit_points_lost = full - figure_hit_points(engine);
    return r;
}

TEST(Level_combat, EnemiesTrackAndAttackTheLandedFigure) {
    // A super shot comes down in the middle of the arena, a normal one at its start. The aims
    // follow from the cannon's sweep (from -1, about a second across) and the course: a change of
    // either may call for others.
    for (float aim : {-0.3f, 0.4f}) {
        SCOPED_TRACE(aim);
        Autoplay_settings settings;
        settings.aim = aim;
        Combat_record r = play_combat_level(settings);
        EXPECT_TRUE(r.done) << r.outcome;
        EXPECT_FALSE(r.tracking.empty());
        EXPECT_FALSE(r.attacking.empty()) << "some enemy reached the figure";
        EXPECT_GT(r.figure_hit_points_lost, 0);
        EXPECT_GT(r.marks_seen, 0) << "the particle gun marks what it strikes";
        EXPECT_GT(r.slider_travel, 5.0f);
        EXPECT_GT(r.swing_travel, 5.0f);
    }
}

TEST(Level_combat, TheShootButtonFiresTheTurretDownTheArena) {
    Test_world world;
    load_combat_level(world);
    Scene_object* target = world.engine().find_object("Enemy_6");
    ASSERT_TRUE(target);
    Health& health = *target->get_component<Health>();
    // Pins the starting value, so that 20 at the end can only mean a loss of 10.
    ASSERT_EQ(health.Health_active, 30);
    const Animation_state* attack = target->get_component<Animator>()->find_state("Attack");
    ASSERT_TRUE(attack);
    ASSERT_EQ(attack->behaviours.size(), 1u);
    EXPECT_EQ(attack->behaviours[0]->type_name(), "Animation_stop_walk") << "registered for data";
    // Script frames are counted on the engine's clock, which the load has already moved on, so the
    // tap is set relative to the current frame.
    const long long now = world.engine().time().frame;
    world.engine().subsystem<Input>().set_script(Input_script().tap(now + 1, "Shoot_button"));
    world.step_seconds(4);
    EXPECT_EQ(health.Health_active, 20) << "one bullet of 10 down the middle of the arena";
    EXPECT_EQ(world.engine().find_object("Bullet"), nullptr) << "gone with its hit";
}

}  // namespace

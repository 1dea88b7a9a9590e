// The kit's parts as the shipped levels place them: each is there and acts in a scripted run.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "characters/health.h"
#include "core/game_administrator.h"
#include "game/autoplay.h"
#include "game/game_types.h"
#include "hud/interface_administrator.h"
#include "launch/cannon.h"
#include "platform/animation/animator.h"
#include "platform/audio/mixer.h"
#include "platform/input/input.h"
#include "platform/input/input_event.h"
#include "platform/ui/ui_system.h"
#include "platform/particles/particle_effect.h"
#include "platform/physics/rigid_body.h"
#include "course/wall_finish.h"
#include "launch/camera_control.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "widgets/illumination.h"
#include "support/asset_folder.h"
#include "support/test_world.h"
#include "time/object_slow_motion.h"
#include "utilities/black_white_post_processing.h"
#include "utilities/displaying_collider_meshes.h"

using namespace platform;
using test_support::shipped_assets;
using test_support::Test_world;

namespace {

struct Level_run {
    explicit Level_run(const char* scene) {
        world.engine().subsystem<Screen>().set_size(1280, 720);
        auto& scenes = world.engine().subsystem<Scene_manager>();
        EXPECT_TRUE(scenes.configure(game_registry(), Asset_paths(shipped_assets())).empty());
        EXPECT_TRUE(scenes.load_scene_now(scene));
        world.step_frames(1);
    }
    Scene_object* at(const char* path) {
        return find_by_path(*world.engine().active_scene(), path);
    }
    // Plays under the autoplay at `aim`, calling `each` after every frame, until the run is done.
    void play(float aim, const std::function<void()>& each = {}) {
        Autoplay_settings settings;
        settings.aim = aim;
        Autoplay player(world.engine(), settings);
        for (int frame = 0; frame < 60 * 60 && !player.done(); ++frame) {
            player.before_frame();
            world.step_frames(1);
            if (each) each();
        }
        outcome = player.figures().outcome;
    }
    Test_world world;
    std::string outcome;
};

TEST(Placed_parts, ShotBannersAreHiddenTwoSecondsAfterTheShot) {
    for (float aim : {0.0f, 0.8f}) {  // a super shot and a normal one
        SCOPED_TRACE(aim);
        Level_run level("Level_1");
        Interface_administrator* ui = Interface_administrator::Instance();
        std::vector<Ref<Scene_object>> banners(ui->Shot_effect.begin(), ui->Shot_effect.end());
        banners.insert(banners.end(), ui->Super_Shot_effect.begin(), ui->Super_Shot_effect.end());
        auto shown = [&] {
            int n = 0;
            for (auto& b : banners) n += b && b->active_self();
            return n;
        };
        double shown_at = -1;
        std::vector<int> shown_after;  // banners shown at 1 s and at 2 s after the shot
        level.play(aim, [&] {
            const double now = level.world.engine().time().time;
            if (shown_at < 0 && shown() > 0) shown_at = now;
            if (shown_at >= 0 && shown_after.size() < 2 &&
                now - shown_at >= 1.0 * (shown_after.size() + 1))
                shown_after.push_back(shown());
        });
        ASSERT_GE(shown_at, 0) << "the shot shows a banner";
        EXPECT_EQ(shown_after, (std::vector<int>{1, 0}));
    }
}

TEST(Placed_parts, SlowMotionAtTheFinishLineSlowsTheFigureAndGivesItsSpeedBack) {
    Level_run level("Level_1");
    ASSERT_TRUE(level.at("Slow_motion_zone"));
    Scene_object* figure = level.at("Figure");
    ASSERT_TRUE(figure);
    EXPECT_EQ(figure->get_components_in_children<Object_Slow_motion>(true).size(), 11u)
        << "every body part listens";
    Rigid_body* pelvis = figure->get_component<Rigid_body>();
    Game_administrator* game = Game_administrator::Instance();
    bool was_on = false;
    int times_on = 0;  // eleven limbs cross the zone; it slows the world once
    double on_at = -1, off_at = -1;
    float speed_in = 0, slowest = 1e9f, speed_out = 0;
    level.play(0.0f, [&] {  // a super shot that reaches the finish
        const bool on = game->Find_out_time_dilation_bool();
        const double now = level.world.engine().time().time;
        const float speed = pelvis->velocity().length();
        if (on && !was_on) {
            ++times_on;
            on_at = now;
            speed_in = speed;
        }
        if (on) slowest = std::min(slowest, speed);
        if (!on && was_on) {
            off_at = now;
            speed_out = speed;
        }
        was_on = on;
    });
    EXPECT_EQ(level.outcome, "win");
    ASSERT_GE(on_at, 0) << "the figure entered the zone";
    EXPECT_EQ(times_on, 1);
    ASSERT_GE(off_at, 0);
    EXPECT_NEAR(off_at - on_at, 0.6, 0.05);
    EXPECT_LT(slowest, speed_in * 0.05f) << "slowed to a crawl";
    EXPECT_GT(speed_out, speed_in * 0.5f) << "and flies on when it ends";
}

TEST(Placed_parts, CombatHitsFlashTheFigurePlayTheHudsDamageAndShowOnTheWholeFigureBar) {
    Level_run level("Level_combat");
    Scene_object* bar = level.at("Hud/Top_bar/Health_bar");
    ASSERT_TRUE(bar && bar->active_in_hierarchy()) << "something can hurt here";
    // The bar says what it is, and Shoot sits on FIRE's row, just left of it.
    EXPECT_EQ(level.at("Hud/Top_bar/Health_bar/Label")->get_component<Ui_text>()->text, "Health");
    const auto corners = [&](const char* path) {
        return level.at(path)->get_component<Rect_transform>()->world_corners();
    };
    const auto shoot = corners("Hud/Shoot_button"), fire = corners("Hud/Aim/Fire_button");
    EXPECT_NEAR(shoot[0].y, fire[0].y, 1);
    EXPECT_LT(shoot[2].x, fire[0].x);
    EXPECT_GT(shoot[2].x, fire[0].x - 40);
    Animator* hud_anim = level.at("Hud")->get_component<Animator>();
    ASSERT_TRUE(hud_anim && hud_anim->find_state("Damage"));
    Scene_object* overlay = level.at("Hud/Damage");
    ASSERT_TRUE(overlay);
    Scene_object* figure = level.at("Figure");
    std::vector<std::pair<Renderer*, Color>> own;
    for (Renderer* r : figure->get_components_in_children<Renderer>(true))
        own.emplace_back(r, r->color());
    bool flashed = false, damage_played = false, overlay_shown = false, overlay_hidden = false;
    level.play(-0.3f, [&] {
        for (auto& [r, c] : own) flashed |= r->color() != c;
        damage_played |= hud_anim->is_in_state("Damage");
        overlay_hidden |= overlay_shown && !overlay->active_self();
        overlay_shown |= overlay->active_self();
    });
    EXPECT_TRUE(flashed) << "a hit flashes the figure";
    EXPECT_TRUE(damage_played);
    EXPECT_TRUE(overlay_shown) << "the Damage state shows its red flash";
    EXPECT_TRUE(overlay_hidden) << "and hides it again";
    // The bar is the whole figure's share: eleven limbs of 100 points, so a hit of 10 on an
    // upper limb takes 10 / 1100 = 0.00909 off the fill, and one of 10 on a leg as much again.
    // The limbs hit are the first of each group still standing after the enemies' attacks.
    Ui_image* fill = bar->get_component<Ui_image>();
    const float before = fill->fill_amount();
    EXPECT_LT(before, 1.0f) << "the run's hits show on the bar";
    auto limb = [&](std::initializer_list<const char*> names) -> Health* {
        for (const char* name : names)
            for (Health* h : figure->get_components_in_children<Health>(true))
                if (h->object().name() == name && h->Alive_bool && h->Health_active >= 10)
                    return h;
        return nullptr;
    };
    Health* head = limb({"Head", "Chest", "Upper_arm_left", "Upper_arm_right", "Lower_arm_left",
                         "Lower_arm_right"});
    Health* shin = limb({"Lower_leg_left", "Lower_leg_right", "Upper_leg_left", "Upper_leg_right"});
    ASSERT_TRUE(head && shin && head->Alive_bool && shin->Alive_bool);
    ASSERT_GE(head->Health_active, 10);
    ASSERT_GE(shin->Health_active, 10);
    head->Damage_add(10, nullptr);
    EXPECT_NEAR(before - fill->fill_amount(), 0.0090909f, 1e-6f);
    shin->Damage_add(10, nullptr);
    EXPECT_NEAR(before - fill->fill_amount(), 0.0181818f, 1e-6f) << "the legs count too";
}

TEST(Placed_parts, AnEnemyStruckByTheTurretFlashesAndTheLevelsWithoutHarmHideTheBar) {
    Level_run combat("Level_combat");
    Scene_object* enemy = combat.at("Enemy_6");
    ASSERT_TRUE(enemy);
    Renderer* look = combat.at("Enemy_6/Look")->get_component<Renderer>();
    const Color own = look->color();
    bool flashed = false;
    const long long now = combat.world.engine().time().frame;
    combat.world.engine().subsystem<Input>().set_script(
        Input_script().tap(now + 1, "Shoot_button"));
    for (int i = 0; i < 240; ++i) {
        combat.world.step_frames(1);
        flashed |= look->color() != own;
    }
    EXPECT_EQ(enemy->get_component<Health>()->Health_active, 20);
    EXPECT_TRUE(flashed);
    EXPECT_EQ(look->color(), own) << "back to its own colour";

    Level_run plain("Level_1");
    plain.world.step_frames(2);
    EXPECT_FALSE(plain.at("Hud/Top_bar/Health_bar")->active_self()) << "nothing hurts on Level_1";
}

TEST(Placed_parts, CoinsSpinAndTheAimStartsAtOneEndAndCrossesInASecond) {
    Level_run level("Level_1");
    Scene_object* look = level.at("Coin_1/Look_0");
    ASSERT_TRUE(look);
    const Quat before = look->transform().local_rotation();
    level.world.step_frames(10);
    EXPECT_NE(look->transform().local_rotation(), before);

    // A second level is loaded because the aim checks count frames from the load, and the first
    // level has already run eleven.
    Level_run fresh("Level_1");
    // Fetched only after the fresh level is up: the values checked below are those of a cannon one
    // frame old.
    Cannon* cannon = Cannon::Instance();
    ASSERT_TRUE(cannon);
    // One aiming frame since the load: 2/60 up from the -1 end.
    const float start = cannon->Value_indicator;
    // The indicator covers 2 units in 60 frames, so n frames after the load it stands at -1 +
    // 2n/60. That gives -0.967 for n = 1, -0.467 for n = 16 after the next 15 frames, and 1 for n
    // = 60 after the last 44.
    EXPECT_NEAR(start, -1 + 2.0f / 60, 1e-4f);
    EXPECT_TRUE(cannon->Up_indicator);
    fresh.world.step_frames(15);  // a quarter of a second
    EXPECT_NEAR(cannon->Value_indicator, start + 0.5f, 1e-4f);
    EXPECT_LT(cannon->Value_indicator, -0.34f) << "not yet in the super-shot window";
    fresh.world.step_frames(44);  // 60 frames, one second, from -1: at the far end and turned
    EXPECT_FLOAT_EQ(cannon->Value_indicator, 1.0f);
    // The direction has turned on the very frame that reaches the end, so the next frame would
    // move back down.
    EXPECT_FALSE(cannon->Up_indicator);
}

TEST(Placed_parts, ALostRunTurnsTheWorldGreyAndTriggerMeshesStayHiddenInTheGame) {
    for (auto [aim, grey] : {std::pair{0.8f, true}, std::pair{0.0f, false}}) {
        SCOPED_TRACE(aim);
        Level_run level("Level_1");
        Scene_object* mono = level.at("Main_camera/Mono_camera");
        ASSERT_TRUE(mono && mono->get_component<BlackWhitePostProcessing>());
        EXPECT_FALSE(mono->active_in_hierarchy());
        auto* view = level.at("Collider_view")->get_component<Displaying_collider_meshes>();
        ASSERT_GE(view->Renderer_mesh_array.size(), 3u)
            << "the slow-motion zone, bystanders, finish";
        level.play(aim);
        level.world.step_seconds(3);  // the end canvas follows the end by up to 2.8 s
        EXPECT_EQ(level.outcome, grey ? "lose" : "win");
        EXPECT_EQ(mono->active_in_hierarchy(), grey);
        for (auto& r : view->Renderer_mesh_array) EXPECT_FALSE(r->enabled());
    }
}

// Hears a course object's feedback event and looks at the burst and the camera at that moment.
class Wall_watch : public Behaviour {
  public:
    // Runs inside the event call, so the particles are counted at the moment of the hit and not at
    // the end of the frame. The highest count over several hits is kept.
    void Seen() {
        ++hits;
        if (burst) burst_particles = std::max(burst_particles, burst->particle_count());
    }
    // Not owned: the test points it at the scene's effect. While it is null only the hits are
    // counted.
    Particle_effect* burst = nullptr;
    int hits = 0;
    size_t burst_particles = 0;
};

TEST(Placed_parts, AWallHitBurstsOnTheFigureAndShakesTheCamera) {
    Level_run level("Level_1");
    Scene_object* wall = level.at("Wall_1");
    ASSERT_TRUE(wall);
    auto& watch = level.world.object("Watch").add_component<Wall_watch>();
    watch.burst = level.at("Figure/Hit_burst")->get_component<Particle_effect>();
    // The watcher comes after the scene's own listeners: the burst has been played when it hears.
    wall->get_component<Wall_finish>()->Stop_event.add_listener(&watch, &Wall_watch::Seen);
    Camera_control* camera = Camera_control::Instance();
    Scene_object* figure = level.at("Figure");
    float largest_jolt = 0;
    // A golden shot: tapped at frame 23 the figure flies into Wall_1 and bursts there (the course
    // or the physics may change it).
    level.world.engine().subsystem<Input>().set_script(Input_script().tap(23, "Fire_button"));
    for (int i = 0; i < 600; ++i) {
        level.world.step_frames(1);
        if (watch.hits > 0 && figure->active_in_hierarchy())
            largest_jolt =
                std::max(largest_jolt, distance(camera->transform().position(),
                                                figure->transform().position() + camera->Offset));
    }
    ASSERT_GE(watch.hits, 1) << "the shot reaches the wall";
    EXPECT_GE(watch.burst_particles, 20u) << "the burst of 24 sparks";
    EXPECT_GT(largest_jolt, 0.05f) << "the camera is jolted off its place";
    // Wall_1 shakes at 0.35 on two axes at once: at most 0.35 * sqrt(2) = 0.495 off its place.
    EXPECT_LT(largest_jolt, 0.5f) << "by at most the shake's strength on each axis";
}

// A button as a scene places it: the scene, the path from a root to the button (its panel may
// start hidden, so every object on the path is shown first) and the clip its press sounds.
struct Placed_button {
    const char* scene;
    std::vector<std::string> path;
    const char* press_clip;  // null: silent on press
};

// Walks the path by name from a root of the active scene and returns null as soon as a step is
// missing. Objects switched on along the way stay on, so it is meant for a world that is thrown
// away afterwards.
Scene_object* reveal(Engine& engine, const std::vector<std::string>& path) {
    Scene_object* at = nullptr;
    for (auto& root : engine.active_scene()->root_objects())
        if (root->name() == path.front()) at = root;
    // Each pass shows the object it stands on before going down to the next name.
    for (size_t i = 1; at && i < path.size(); ++i) {
        at->set_active(true);
        Transform* child = at->transform().find(path[i]);
        at = child ? &child->object() : nullptr;
    }
    // The loop shows only the objects above the last name, so the button itself is shown here.
    if (at) at->set_active(true);
    return at;
}

TEST(Placed_parts, MenuAndPanelButtonsLightUpAndSoundUnderThePointer) {
    const std::vector<Placed_button> buttons = {
        {"Main_menu", {"Canvas", "Quit_button"}, "click"},
        {"Main_menu", {"Canvas", "Intro_button"}, "click"},
        {"Menu", {"Canvas", "Next_button"}, "click"},
        {"Menu", {"Canvas", "Play_level_button"}, "click"},
        // This one clicks on release, through its own sound player.
        {"Main_menu", {"Settings_canvas", "Settings", "Window", "Frame", "Reset_button"}, nullptr},
        {"Main_menu", {"Settings_canvas", "Settings", "Window", "Confirm", "Box", "No_button"}, "click"},
        {"Level_1", {"Game_menu", "Menu_canvas", "Resume_button"}, "click"},
        {"Level_1", {"Win_canvas", "Panel", "Main_menu_button"}, "click"},
        {"Level_1", {"Lose_canvas", "Panel", "Restart_button"}, "click"},
        // An upgrade sounds its purchase or its refusal when clicked, not a press.
        {"Level_1", {"Win_canvas", "Panel", "Power_button"}, nullptr},
    };
    // A lambda, so that a failed assertion ends only its own row.
    auto check = [](const Placed_button& b) {
        Test_world world;
        world.store().set_int("Intro_seen",
                              1);  // a returning player: the menu, not the first intro
        world.engine().subsystem<Screen>().set_size(1280, 720);
        auto& scenes = world.engine().subsystem<Scene_manager>();
        ASSERT_TRUE(scenes.configure(game_registry(), Asset_paths(shipped_assets())).empty());
        auto& mixer = world.engine().subsystem<Mixer>();
        mixer.set_record_starts(true);
        ASSERT_TRUE(scenes.load_scene_now(b.scene));
        world.step_frames(2);
        Scene_object* button = reveal(world.engine(), b.path);
        ASSERT_TRUE(button);
        world.step_frames(2);
        mixer.take_starts();
        ASSERT_TRUE(button->get_component<Illumination>());
        Ui_image* face = button->get_component<Ui_image>();
        EXPECT_EQ(face->sprite, "button");
        auto at = world.engine().subsystem<Ui_system>().screen_center_of(*button);
        ASSERT_TRUE(at);
        auto& input = world.engine().subsystem<Input>();
        using T = Input_event::Type;
        auto clips = [&] {
            std::vector<std::string> out;
            for (auto& s : mixer.take_starts()) out.push_back(s.clip);
            return out;
        };
        input.queue(Input_event::of_pointer(T::pointer_move, *at));
        world.step_frames(1);
        EXPECT_EQ(face->sprite, "button_hover");
        EXPECT_EQ(clips(), std::vector<std::string>{"hover"});
        input.queue(Input_event::of_pointer(T::pointer_down, *at));
        world.step_frames(1);
        EXPECT_EQ(face->sprite, "button_pressed");
        EXPECT_EQ(clips(), b.press_clip ? std::vector<std::string>{b.press_clip}
                                        : std::vector<std::string>{})
            << "one click, not two";
        input.queue(Input_event::of_pointer(T::pointer_move, Vec2{5, 5}));
        world.step_frames(1);
        EXPECT_EQ(face->sprite, "button") << "the normal look once the pointer has left";
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE(std::string(b.scene) + ": " + b.path.back());
        check(b);
    }
}

}  // namespace

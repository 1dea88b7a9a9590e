/*
 * Tests the in-run interface and two small timed behaviours, one that removes an object after a
 * delay and one that fades a banner. The Hud fixture starts a level around the interface; tests
 * call the interface directly, step frames and read back the wired texts, images and active flags.
 * Money is counted by a routine that moves one step a frame, so most of those tests first bring
 * the count to a known value. The lifetime tests use a bare world, while the banner tests build on
 * Hud and add a banner to its shot effects.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/game_administrator.h"
#include "hud/banner_fade.h"
#include "hud/interface_administrator.h"
#include "hud/lifetime_object.h"
#include "platform/animation/animator.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_image.h"
#include "support/level_fixture.h"
#include "support/test_world.h"

using namespace platform;
using test_support::Level_fixture;
using test_support::Test_world;

namespace {

class Hud : public ::testing::Test {
protected:
    Hud() : level(world) {}
    void SetUp() override { level.start(); }
    Interface_administrator& ui() { return *level.ui; }
    // The money texts frame by frame until they stop changing.
    std::vector<int> count_frames(int limit = 200) {
        std::vector<int> shown;
        std::string last = level.money_text->text;
        for (int i = 0; i < limit; ++i) {
            world.step_frames(1);
            if (level.money_text->text == last) break;
            last = level.money_text->text;
            shown.push_back(std::stoi(last));
        }
        return shown;
    }
    Test_world world;
    Level_fixture level;
};

TEST_F(Hud, MoneyCountsTowardEachNewTotalOneStepAFrame) {
    // The step is a fiftieth of the difference rounded up, with -1 in place of zero. 0 to 101
    // gives 2.02, so 3: 33 steps reach 99 and the 34th covers the last 2. 250 to 120 gives -2.6,
    // so -2; 120 to 100 gives -0.4, which rounds to zero, so -1.
    struct Case {
        int from, to, step, frames;
    } cases[] = {{0, 120, 3, 40},    {0, 101, 3, 34}, {250, 120, -2, 65},
                 {120, 100, -1, 20}, {0, 1, 1, 1},    {130, 100, -1, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " to " << c.to);
        ui().Money(static_cast<float>(c.from));
        // Brings the count to the starting value, whatever the previous case left. The third case
        // ends on 120, where the fourth begins, so there it returns at once.
        count_frames();
        ASSERT_EQ(ui().Active_money, c.from);
        ui().Money(static_cast<float>(c.to));
        std::vector<int> shown = count_frames();
        ASSERT_EQ(static_cast<int>(shown.size()), c.frames);
        EXPECT_EQ(shown.front(), c.from + c.step);
        EXPECT_EQ(shown.back(), c.to) << "the last step stops on the target";
        // The last difference is left out because the final step may be shorter than the others.
        for (size_t i = 1; i + 1 < shown.size(); ++i) EXPECT_EQ(shown[i] - shown[i - 1], c.step);
    }
}

TEST_F(Hud, MoneyTruncatesItsArgumentAndLeavesTextsAloneAtTheTarget) {
    ui().Money(2.9f);
    EXPECT_EQ(count_frames(), (std::vector<int>{2})) << "1 shown, 2.9 truncates to 2";
    // A foreign text shows whether the interface writes at all: asking for the total already
    // reached must not overwrite it.
    level.money_text->text = "untouched";
    ui().Money(2);
    world.step_frames(3);
    EXPECT_EQ(level.money_text->text, "untouched");
}

TEST_F(Hud, ANewTotalRestartsFromTheValueReached) {
    ui().Money(0);
    count_frames();
    ui().Money(120);
    world.step_frames(10);
    EXPECT_EQ(level.money_text->text, "30");
    EXPECT_EQ(ui().Active_money, 33) << "the routine is one step ahead of the texts";
    ui().Money(20);  // step ceil((20 - 33) / 50) = 0, so -1
    std::vector<int> shown = count_frames();
    ASSERT_EQ(shown.size(), 13u);
    // The text rises from 30 to 32 although the count now goes down, because it continues from the
    // routine's 33. From there to 20 makes 13 frames.
    EXPECT_EQ(shown.front(), 32);
    EXPECT_EQ(shown.back(), 20);
}

TEST_F(Hud, TheCountStandsStillWhileTimeStands) {
    ui().Money(0);
    count_frames();
    ui().Money(50);
    world.step_frames(5);
    EXPECT_EQ(level.money_text->text, "5");
    world.engine().time().time_scale = 0;
    world.step_frames(30);
    EXPECT_EQ(level.money_text->text, "5");
    world.engine().time().time_scale = 1;
    world.step_frames(1);
    // One frame after the pause gives one step, so the 30 paused frames are not caught up.
    EXPECT_EQ(level.money_text->text, "6");
}

TEST_F(Hud, TheCursorRunsBetweenTheMarkers) {
    auto& hud = ui().object();
    auto& left = world.engine().create_child(hud, "Left");
    left.transform().set_position({100, 40, 0});
    auto& right = world.engine().create_child(hud, "Right");
    right.transform().set_position({300, 80, 0});
    auto& cursor = world.engine().create_child(hud, "Cursor");
    ui().Cursor_indicator_image.reset(&cursor.add_component<Ui_image>());
    ui().Left_point_indicator.reset(&left);
    ui().Right_point_indicator.reset(&right);
    // 1 is the left marker and -1 the right, so the way from left to right is (1 - value) / 2. A
    // value of 0.5 goes a quarter of the way, to x 150 and y 50; 2 is held at the left marker.
    struct Case {
        float value;
        Vec3 at;
    } cases[] = {{1, {100, 40, 0}},
                 {-1, {300, 80, 0}},
                 {0, {200, 60, 0}},
                 {2, {100, 40, 0}},
                 {0.5f, {150, 50, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The odd depth of 7 shows that the whole position is replaced, z included, and not only x
        // and y.
        cursor.transform().set_position({0, 0, 7});
        ui().Change_incline_indicator(c.value);
        EXPECT_EQ(cursor.transform().position(), c.at);
    }
}

TEST_F(Hud, DistanceAndBonusTextsShowTheNumbers) {
    auto& second = level.text(ui().object(), "Distance2");
    ui().Value_distance_text.emplace_back(&second);
    ui().Change_Distance_traveled(0);
    EXPECT_EQ(level.distance_text->text, "0m");
    EXPECT_EQ(second.text, "0m");
    ui().Change_Distance_traveled(37);
    EXPECT_EQ(second.text, "37m");
    // This text takes the plain number, without the "m" that the distance texts carry.
    ui().Bonus_distance_money(41);
    EXPECT_EQ(level.bonus_text->text, "41");
}

TEST_F(Hud, TheFirstEndCanvasHoldsAndSwitchesControlOffOnce) {
    int offs = 0;
    auto& listener = world.object("Listener").add_component<Behaviour>();
    // Counts only the switch-off notices. The three calls below must give exactly one, so a later
    // end call neither swaps the canvas nor repeats the notice.
    level.game->PCD.add(listener, [&](bool on) { offs += on ? 0 : 1; });
    ui().Game_win();
    ui().Game_lose();
    ui().Game_win();
    EXPECT_TRUE(level.win_canvas->active_self());
    EXPECT_FALSE(level.lose_canvas->active_self());
    EXPECT_EQ(offs, 1);
}

TEST_F(Hud, BannersComeFromTheFirstFourAndTheFirstThree) {
    auto banners = [&](std::vector<Ref<Scene_object>>& list, int n) {
        // Six entries are more than the interface draws from, so a pick that followed the list
        // length would show up as index 4 or 5.
        for (int i = 0; i < n; ++i) {
            auto& b = world.engine().create_child(ui().object(), "Banner" + std::to_string(i));
            b.set_active(false);
            list.emplace_back(&b);
        }
    };
    banners(ui().Shot_effect, 6);
    banners(ui().Super_Shot_effect, 6);
    // Collects the active indices and then hides the whole list, so that the next draw is judged
    // on its own.
    auto shown = [](std::vector<Ref<Scene_object>>& list) {
        std::vector<int> out;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]->active_self()) out.push_back(static_cast<int>(i));
        for (auto& b : list) b->set_active(false);
        return out;
    };
    std::set<int> normal, super;
    // The picks are random. If they are even, the chance that 200 draws miss a given one of four
    // is 0.75 to the power of 200, practically nil.
    for (int i = 0; i < 200; ++i) {
        ui().Active_shot_effect();
        auto n = shown(ui().Shot_effect);
        ASSERT_EQ(n.size(), 1u);
        normal.insert(n[0]);
        ui().Active_Super_shot_effect();
        auto s = shown(ui().Super_Shot_effect);
        ASSERT_EQ(s.size(), 1u);
        super.insert(s[0]);
    }
    EXPECT_EQ(normal, (std::set<int>{0, 1, 2, 3})) << "the bounds do not follow the list length";
    EXPECT_EQ(super, (std::set<int>{0, 1, 2}));
}

TEST_F(Hud, MenuHealthDamageAndCannonInterfaces) {
    auto& menu = world.engine().create_child(ui().object(), "Menu");
    menu.set_active(false);
    ui().Game_menu_canvas.reset(&menu);
    ui().Game_menu_active(true);
    EXPECT_TRUE(ui().Game_menu_bool);
    EXPECT_TRUE(menu.active_self());
    ui().Game_menu_active(false);
    EXPECT_FALSE(menu.active_self());

    auto& bar = world.engine().create_child(ui().object(), "Health").add_component<Ui_image>();
    ui().Health_image.reset(&bar);
    ui().Health_info(0.25f);
    EXPECT_EQ(bar.fill_amount(), 0.25f);

    auto& animator = world.engine().create_child(ui().object(), "Flash").add_component<Animator>();
    // A second state lets the check below tell the damage animation from an animator that was left
    // alone.
    animator.add_state("Idle");
    animator.add_state("Damage");
    ui().Damage_anim.reset(&animator);
    ui().Damage_anim_effect();
    EXPECT_TRUE(animator.is_in_state("Damage"));

    auto& start = world.engine().create_child(ui().object(), "Start");
    auto& aiming = world.engine().create_child(ui().object(), "Aiming");
    ui().Start_Cannon_interface.reset(&start);
    ui().Cannon_interface.reset(&aiming);
    ui().Activity_Start_Cannon_interface(false);
    ui().Activity_Cannon_interface(false);
    EXPECT_FALSE(start.active_self());
    EXPECT_FALSE(aiming.active_self());
}

TEST_F(Hud, SuppressedCoinLabelsCreateNothing) {
    ui().No_spawn_money_UI_bool = true;
    // Counting the objects of the whole engine also catches a label created somewhere other than
    // under the interface.
    const size_t before = world.engine().object_count();
    ui().Spawn_coin({0, 1, 5}, 10);
    world.step_frames(1);
    EXPECT_EQ(world.engine().object_count(), before);
}

TEST(Hud_camera, TheInterfaceTakesTheGameStatesCameraWhenItHasNone) {
    Test_world world;
    Level_fixture level(world);
    auto& cam = world.object("Camera").add_component<Camera>();
    // The camera has to be registered before the level starts, as the interface picks it up while
    // starting.
    level.game->Add_camera(&cam);
    level.start();
    EXPECT_EQ(level.ui->Cam.get(), &cam);
}

// Activates its target in its first update.
class Activator : public Behaviour {
public:
    Ref<Scene_object> target;
    void update() override {
        if (target) target->set_active(true);
        // Dropping the target makes the activation happen once, so a later deactivation is not
        // undone by the next update.
        target.reset();
    }
};

class Lifetime : public ::testing::Test {
protected:
    // The lifetime is set while the object is inactive, because the wait begins when the object is
    // enabled.
    Lifetime_object& make(float seconds) {
        auto& o = world.inactive_object("Label");
        auto& l = o.add_component<Lifetime_object>();
        l.Time_destroy = seconds;
        o.set_active(true);
        return l;
    }
    Test_world world;
};

TEST_F(Lifetime, ZeroLifetimeEndsAtTheEndOfTheFrameAfterItsEnable) {
    // Enabled during a frame's updates: still there after that frame, gone after the next.
    Lifetime_object& label = make(0);
    Ref<Lifetime_object> ref = &label;
    // make() has already enabled the label, so it is switched off before any frame runs. The wait
    // under test then begins inside the updates of the next frame.
    label.object().set_active(false);
    auto& activator = world.object("Activator").add_component<Activator>();
    activator.target = &label.object();
    world.step_frames(1);
    EXPECT_TRUE(ref);
    EXPECT_TRUE(ref->object().active_self());
    world.step_frames(1);
    EXPECT_FALSE(ref);
}

TEST_F(Lifetime, WaitsScaledTimeAndRestartsWhenReactivated) {
    Ref<Lifetime_object> label = &make(1);
    world.step_seconds(0.5f);
    label->object().set_active(false);
    world.step_seconds(2);
    EXPECT_TRUE(label) << "deactivated: the wait ended without removing it";
    label->object().set_active(true);
    // The time from before the deactivation does not count: 0.5 + 0.9 s would already exceed the
    // lifetime of 1 s.
    world.step_seconds(0.9f);
    EXPECT_TRUE(label) << "a new full wait";
    world.engine().time().time_scale = 0;
    world.step_seconds(5);
    EXPECT_TRUE(label) << "paused";
    world.engine().time().time_scale = 1;
    // Only scaled time counts, so the 5 paused seconds add nothing and 0.9 + 0.12 = 1.02 s ends
    // the wait.
    world.step_seconds(0.12f);
    EXPECT_FALSE(label);
}

}  // namespace

namespace {

// A banner of two texts, one half-transparent, shown by the interface at a shot.
class Banner : public Hud {
protected:
    void SetUp() override {
        Hud::SetUp();
        banner = &world.inactive_object("Banner");
        caption = &level.text(*banner, "Caption");
        caption->color = {1, 0.8f, 0, 1};
        shadow = &level.text(*banner, "Shadow");
        shadow->color = {0, 0, 0, 0.5f};
        banner->add_component<Banner_fade>();
        // The interface picks one of the first four entries at random. Pointing all four at the
        // same banner makes the outcome certain.
        ui().Shot_effect.assign(4, Ref<Scene_object>(banner));
    }
    Scene_object* banner = nullptr;
    Ui_text* caption = nullptr;
    Ui_text* shadow = nullptr;
};

TEST_F(Banner, ShowsForASecondAndAHalfThenFadesAndHides) {
    ui().Active_shot_effect();
    world.step_seconds(1.4f);
    EXPECT_TRUE(banner->active_self());
    EXPECT_FLOAT_EQ(caption->color.a, 1) << "at full strength until 1.5 s";
    world.step_seconds(0.2f);  // 1.6 s: a quarter of the 0.4 s fade
    EXPECT_TRUE(banner->active_self());
    EXPECT_GT(caption->color.a, 0.5f);
    EXPECT_LT(caption->color.a, 0.9f);
    // A quarter of an even fade leaves 0.75 of each starting alpha: 0.75 for the caption and 0.375
    // for the shadow. An alpha shared by both texts would break this bound.
    EXPECT_LT(shadow->color.a, 0.45f) << "each graphic fades from its own alpha";
    world.step_seconds(0.4f);  // 2 s after the shot
    EXPECT_FALSE(banner->active_self()) << "hidden 2 s after the shot";
    EXPECT_EQ(caption->color, (Color{1, 0.8f, 0, 1})) << "its own colours back for the next show";
    EXPECT_FLOAT_EQ(shadow->color.a, 0.5f);

    ui().Active_shot_effect();
    // 1.4 s is still within the 1.5 s at full strength. Time left over from the first show would
    // have hidden the banner earlier.
    world.step_seconds(1.4f);
    EXPECT_TRUE(banner->active_self()) << "a new show starts a new full wait";
}

TEST_F(Banner, HidesAtOnceWhenAnEndCanvasShows) {
    ui().Active_shot_effect();
    // Half a second is well inside the normal showing time, so only the end canvas can be what
    // hides the banner.
    world.step_seconds(0.5f);
    ui().Game_lose();
    world.step_frames(1);
    EXPECT_FALSE(banner->active_self()) << "never shows through the results";
    EXPECT_TRUE(level.lose_canvas->active_self());
}

}  // namespace

/*
 * Tests the run state of one level: money, distance, the single end of a run, the end canvases and
 * the switches that listeners hear. The fixture builds a test world with level 3 wired up; each
 * test starts the level itself, so it can first prepare the store. Money runs from the store into
 * the game, then back into the store and on to the texts. Time moves only when a test steps
 * frames, which lets the canvas delays be checked to the frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_administrator.h"
#include "core/save_storehold.h"
#include "hud/interface_administrator.h"
#include "platform/input/cursor.h"
#include "support/level_fixture.h"
#include "support/test_world.h"

using namespace platform;
using test_support::Level_fixture;
using test_support::Test_world;
using Event_kind = Recording_analytics::Event::Kind;

namespace {

// Counts calls of the game state's switches and of the end-of-run event.
class Switch_listener : public Behaviour {
public:
    std::vector<bool> control, dilation;
    std::vector<bool> flag_when_told;
    int ends = 0;
    void on_control(bool on) { control.push_back(on); }
    // Reads the game's flag from inside the call, which shows whether listeners are told before or
    // after it changes.
    void on_dilation(bool on) {
        dilation.push_back(on);
        flag_when_told.push_back(Game_administrator::Instance()->Find_out_time_dilation_bool());
    }
    void on_end() { ++ends; }
    // Needs a started level, because the tests take the game from it. The first two events belong
    // to that game object, while the end event is reached through the class and so outlives a
    // scene.
    void listen(Game_administrator& g) {
        g.PCD.add(this, &Switch_listener::on_control);
        g.Time_dilation_d.add(this, &Switch_listener::on_dilation);
        Game_administrator::End_game_event().add_listener(this, &Switch_listener::on_end);
    }
};

// The world is declared before the level because members are built in declaration order and the
// level's constructor takes the world.
class Game_state : public ::testing::Test {
protected:
    Game_state() : level(world, 3) {}
    void run_frames(int n) { world.step_frames(n); }
    // The default of -999 is no amount these tests expect, so a key that was never written can't
    // pass for a real balance.
    int saved_money() { return world.store().get_int("Money_value3", -999); }

    Test_world world;
    Level_fixture level;
};

TEST_F(Game_state, AFreshLevelStartsWithOneMoneyAndSaysSo) {
    level.start();
    EXPECT_EQ(level.game->Money, 1);
    run_frames(1);
    EXPECT_EQ(level.money_text->text, "1") << "the display counts up to the loaded money";
    ASSERT_EQ(world.analytics_events().size(), 1u);
    EXPECT_EQ(world.analytics_events()[0].kind, Event_kind::game_started);
    EXPECT_EQ(world.analytics_events()[0].text, "Start Lvl 3");
}

TEST_F(Game_state, AClearedSaveStartsWithNothing) {
    // A saved 0 must differ from no entry at all: the missing entry gives 1 money, the saved one
    // gives 0.
    Save_Storehold::Save_parameter(Type_parameter_value_int::Money_value, 3, 0);
    level.start();
    EXPECT_EQ(level.game->Money, 0);
}

TEST_F(Game_state, CollisionMoneyIsRaisedByTheBonusInSinglePrecision) {
    struct Case {
        int money_lvl, base, paid;
    } cases[] = {{1, 10, 11}, {1, 1, 2}, {3, 100, 121}, {3, 50, 61}, {1, 0, 0}};
    // The bonus is rounded up: at money level 1 a base of 1 pays ceil(1.1) = 2. At level 3 the
    // factor lands just above 1.2, so 100 pays 121 and 50 pays 61, where an exact 1.2 would pay
    // 120 and 60. Changing the arithmetic to double precision can shift these results by one.
    level.start();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "money level " << c.money_lvl << ", base " << c.base);
        // The money level is changed while the level runs, so the paid amount has to follow the
        // store and not a value kept from the start.
        Save_Storehold::Save_parameter(Type_parameter_value_int::Money_lvl, 3, c.money_lvl);
        // The cases share one game and its money adds up (1, 12, 14, 135, 196), so each one
        // compares differences.
        const int money = level.game->Money;
        const int collisions = level.game->Find_out_collision_money();
        EXPECT_TRUE(level.game->Money_collision_add(c.base));
        EXPECT_EQ(level.game->Money - money, c.paid);
        EXPECT_EQ(level.game->Find_out_collision_money() - collisions, c.base)
            << "the base amount is counted";
        EXPECT_EQ(saved_money(), level.game->Money) << "saved at once";
    }
}

TEST_F(Game_state, TheRunsDistanceNeverShrinksAndEarnsItsMoney) {
    level.start();
    // The 20 after the 25 must be dropped, or both the distance and its bonus would fall.
    for (int d : {10, 25, 20}) level.game->Change_Distance_traveled(d);
    EXPECT_EQ(level.game->Find_out_distance(), 25);
    EXPECT_EQ(level.game->Bonus_money_distance, 28) << "ceil(1.1 x 25)";
    EXPECT_EQ(level.distance_text->text, "25m");
    EXPECT_EQ(level.bonus_text->text, "28");
    EXPECT_EQ(level.game->Money, 1) << "distance money is paid only at the end";
}

// What the results panel and the level's record show: the run as it stands until its end, then
// as the end paid it, whatever the figure still strikes while it rolls on.
TEST_F(Game_state, ThePaidDistanceAndCollisionMoneyFollowTheRunUntilItsEndThenStay) {
    level.start();
    level.game->Change_Distance_traveled(25);
    level.game->Money_collision_add(10);
    EXPECT_EQ(level.game->Find_out_paid_distance(), 25) << "before the end";
    EXPECT_EQ(level.game->Find_out_paid_collision_money(), 10);

    level.game->End_game(false);
    const int money = level.game->Money;  // 1 + 11 + ceil(1.1 x 25) = 40
    EXPECT_EQ(money, 40);
    // Both calls come after the end: they may move the live distance, but neither the paid figures
    // nor the money.
    level.game->Change_Distance_traveled(40);
    level.game->Money_collision_add(5);
    EXPECT_EQ(level.game->Find_out_paid_distance(), 25) << "after the end";
    EXPECT_EQ(level.game->Find_out_paid_collision_money(), 10);
    EXPECT_EQ(level.game->Find_out_distance(), 40) << "the live figures go on";
    level.game->End_game(true);
    EXPECT_EQ(level.game->Find_out_paid_distance(), 25) << "a second end pays nothing again";
    EXPECT_EQ(level.game->Money, money) << "nor does a hit after the end";
}

TEST_F(Game_state, AfterTheEndTheHudKeepsThePaidDistanceWhileTheFigureFliesOn) {
    level.start();
    level.game->Change_Distance_traveled(299);
    level.game->End_game(false);
    // Had the texts followed the live distance, they would read 311m and ceil(1.1 x 311) = 343,
    // which no longer matches the money paid.
    level.game->Change_Distance_traveled(311);
    EXPECT_EQ(level.game->Find_out_distance(), 311);
    EXPECT_EQ(level.distance_text->text, "299m");
    EXPECT_EQ(level.bonus_text->text, "329") << "ceil(1.1 x 299), as paid";
    EXPECT_EQ(level.game->Money, 1 + 329);
}

TEST_F(Game_state, SpendingNeedsEnoughMoney) {
    level.start();
    // The fresh level's 1 money and these 99 make 100, which puts the two purchases on either side
    // of the limit.
    level.game->Money_add(99);
    EXPECT_FALSE(level.game->Money_subtract(101));
    EXPECT_EQ(level.game->Money, 100);
    EXPECT_TRUE(level.game->Money_subtract(100)) << "exactly enough is accepted";
    EXPECT_EQ(level.game->Money, 0);
    EXPECT_EQ(saved_money(), 0);
    world.reopen_store();
    EXPECT_EQ(saved_money(), 0) << "the store was flushed";
}

TEST_F(Game_state, ALostRunEndsOncePaysTheDistanceAndShowsTheLoseCanvasAfterItsDelay) {
    auto& listener = world.object("Listener").add_component<Switch_listener>();
    level.start();
    listener.listen(*level.game);
    // Locked beforehand, so that the release seen with the canvas must come from the end of the
    // run.
    set_cursor_lock_mode(Cursor_lock_mode::locked);
    level.game->Change_Distance_traveled(25);
    // Drops the event sent when the level started; the empty list checked at the end then speaks
    // for the lost run alone.
    world.analytics().clear();

    // The first call decides the run. The win and the second loss after it must neither raise the
    // event, pay the distance nor start another canvas delay.
    level.game->End_game(false);
    level.game->End_game(true);
    level.game->End_game(false);
    EXPECT_EQ(listener.ends, 1);
    EXPECT_EQ(level.game->Money, 1 + 28);
    EXPECT_EQ(saved_money(), 29);

    world.step_frames(71);  // 1.2 s of 1/60 s frames end in the 72nd
    EXPECT_FALSE(level.lose_canvas->active_self());
    EXPECT_TRUE(listener.control.empty());
    world.step_frames(1);
    EXPECT_TRUE(level.lose_canvas->active_self());
    EXPECT_FALSE(level.win_canvas->active_self());
    EXPECT_EQ(listener.control, std::vector<bool>{false}) << "player control is switched off";
    EXPECT_EQ(cursor_lock_mode(), Cursor_lock_mode::none);
    // Three more seconds go past the win canvas's own delay of 2.8 s, so an end that had been
    // accepted as a win would show by now.
    world.step_seconds(3);
    EXPECT_FALSE(level.win_canvas->active_self()) << "the ignored win never shows";
    EXPECT_TRUE(world.analytics_events().empty()) << "a lost run sends nothing";
}

TEST_F(Game_state, AWonRunShowsTheWinCanvasAfterItsDelayAndReportsTheLevel) {
    level.start();
    world.analytics().clear();
    level.game->End_game(true);
    const auto& events = world.analytics_events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, Event_kind::game_started);
    EXPECT_EQ(events[0].text, "p Finished Lvl 3");
    EXPECT_EQ(events[1].kind, Event_kind::game_finished);
    EXPECT_TRUE(events[1].completed);
    EXPECT_EQ(events[1].score, 3.1f);
    EXPECT_EQ(events[1].text, "Finished Lvl 3");

    // The win canvas appears in frame 168, which is 2.8 s at 1/60 s a frame, against frame 72 for
    // the lose canvas.
    world.step_frames(167);
    EXPECT_FALSE(level.win_canvas->active_self());
    world.step_frames(1);
    EXPECT_TRUE(level.win_canvas->active_self());
}

TEST_F(Game_state, TheEndCanvasWaitsWhileTimeStands) {
    level.start();
    level.game->End_game(false);
    // The delay runs on scaled time, so five seconds at scale 0 use up none of it.
    world.engine().time().time_scale = 0;
    world.step_seconds(5);
    EXPECT_FALSE(level.lose_canvas->active_self());
    world.engine().time().time_scale = 1;
    // Just over the 1.2 s delay, now that time runs again.
    world.step_seconds(1.21f);
    EXPECT_TRUE(level.lose_canvas->active_self());
}

TEST_F(Game_state, ListenersHearOnlyChangesOfTimeDilationAndBeforeTheFlag) {
    auto& listener = world.object("Listener").add_component<Switch_listener>();
    level.start();
    listener.listen(*level.game);
    // Five calls hold three real changes, as the repeated true and the repeated false are silent.
    // The flag read during each call is still the old one: false when switching on, true when
    // switching off.
    for (bool on : {true, true, false, false, true}) level.game->Time_dilation_active(on);
    EXPECT_EQ(listener.dilation, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(listener.flag_when_told, (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(level.game->Find_out_time_dilation_bool());

    level.game->Player_control_active(true);
    EXPECT_EQ(listener.control, std::vector<bool>{true});
}

TEST_F(Game_state, InstanceFindsTheNewScenesGameStateAndTheEventSkipsTheOldListeners) {
    auto& listener = world.object("Listener").add_component<Switch_listener>();
    level.start();
    listener.listen(*level.game);
    Game_administrator* old = Game_administrator::Instance();
    ASSERT_EQ(old, level.game);

    Game_administrator* fresh = nullptr;
    // The scene swap is handed to the engine as a request and carried out while frames are
    // stepped, so fresh stays null until then. It is captured by reference and must outlive those
    // frames.
    world.engine().request_scene_change([&] {
        world.engine().unload_all_scenes();
        world.engine().create_scene("Level_2");
        fresh = &world.object("Game").add_component<Game_administrator>();
        fresh->Index_lvl = 2;
    });
    world.step_frames(2);
    ASSERT_NE(fresh, nullptr);
    // The instance must not stay on the destroyed object, even though it was already looked up in
    // the old scene.
    EXPECT_EQ(Game_administrator::Instance(), fresh);
    EXPECT_EQ(fresh->Money, 1) << "a new game state starts with its own level's money";
    fresh->End_game(false);  // the destroyed listener of the old scene is skipped
    // The old listener never removed itself, so the event has to drop its entry once the object is
    // gone.
    EXPECT_EQ(Game_administrator::End_game_event().listener_count(), 0u);
}

}  // namespace

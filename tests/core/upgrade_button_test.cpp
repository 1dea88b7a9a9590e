/*
 * Tests the button that sells upgrades: its price and level texts, the charge, its colour, its
 * events and the saved result. Most tests build a small scene with a chosen amount of money, press
 * the button by calling its handler, and then compare the game's money, the store and the texts.
 * The price shown and the amount charged are separate values, and several tests depend on that
 * difference.
 */
#include <gtest/gtest.h>

#include "core/game_administrator.h"
#include "core/save_storehold.h"
#include "core/upgrade_button.h"
#include "platform/ui/ui_image.h"
#include "support/level_fixture.h"
#include "support/test_world.h"

using namespace platform;
using test_support::Level_fixture;
using test_support::Test_world;
using P = Type_parameter_value_int;

namespace {

// The order matters here. The money is saved before the level starts and loads it, and the button
// is made on an inactive object so that its texts are wired before it wakes.
struct Upgrade_scene {
    Upgrade_scene(Test_world& world, int index_lvl, int money) : level(world, index_lvl) {
        Save_Storehold::Save_parameter(P::Money_value, index_lvl, money);
        auto& o = world.inactive_object("Upgrade");
        button = &o.add_component<Upgrade_button>();
        lvl_text = &level.text(o, "Level");
        price_text = &level.text(o, "Price");
        button->Lvl_text.reset(lvl_text);
        button->Price_text.reset(price_text);
        o.set_active(true);
        level.start();
    }
    Level_fixture level;
    Upgrade_button* button = nullptr;
    Ui_text* lvl_text = nullptr;
    Ui_text* price_text = nullptr;
};

TEST(Upgrade, PressesBuyLevelsChargingOneRiseBelowTheShownPrice) {
    Test_world world;
    Upgrade_scene s(world, 1, 100);
    EXPECT_EQ(s.lvl_text->text, "1Lvl");
    EXPECT_EQ(s.price_text->text, "100");

    // The shown price goes 100, 150, 200 for levels 1, 2 and 3, while this press and the next are
    // charged 100 each. At level 1 the two agree; from level 2 on the charge lags one rise of 50.
    s.button->Pressing();
    EXPECT_EQ(s.level.game->Money, 0);
    EXPECT_EQ(world.store().get_int("Power_lvl1", -1), 2);
    EXPECT_EQ(s.lvl_text->text, "2Lvl");
    EXPECT_EQ(s.price_text->text, "150");

    s.level.game->Money_add(100);
    s.button->Pressing();
    EXPECT_EQ(s.level.game->Money, 0) << "100 is charged at level 2, not the 150 shown";
    EXPECT_EQ(s.lvl_text->text, "3Lvl");
    EXPECT_EQ(s.price_text->text, "200");
    world.reopen_store();
    EXPECT_EQ(world.store().get_int("Power_lvl1", -1), 3) << "saved at once";
}

TEST(Upgrade, TheFaceShowsWhetherTheMoneySufficesForTheNextCharge) {
    Test_world world;
    Upgrade_scene s(world, 1, 99);
    auto& face = s.button->object().add_component<Ui_image>();
    s.button->Button_image = &face;
    const Color can = s.button->Color_affordable, cannot = s.button->Color_unaffordable;
    // With equal colours the checks below would pass whatever the button did.
    ASSERT_NE(can, cannot);
    // The colour is compared after a stepped frame, here and after each change of money.
    world.step_frames(1);
    EXPECT_EQ(face.color, cannot) << "99 for a price of 100";
    s.level.game->Money_add(1);
    world.step_frames(1);
    EXPECT_EQ(face.color, can) << "exactly the price";
    // Spends the whole 100 and reaches level 2, where the label says 150. The face must turn at
    // 100, the real charge, so it can't be driven by the label.
    s.button->Pressing();
    s.level.game->Money_add(99);
    world.step_frames(1);
    EXPECT_EQ(face.color, cannot) << "99 for the charge of 100 at level 2";
    s.level.game->Money_add(1);
    world.step_frames(1);
    EXPECT_EQ(face.color, can);
}

TEST(Upgrade, TooLittleMoneyChangesNothing) {
    Test_world world;
    Upgrade_scene s(world, 1, 99);
    s.button->Pressing();
    EXPECT_EQ(s.level.game->Money, 99);
    EXPECT_EQ(s.button->Lvl, 1);
    // A refused press must not even write the unchanged level, so the key stays absent.
    EXPECT_FALSE(world.store().has_key("Power_lvl1"));
    EXPECT_EQ(s.lvl_text->text, "1Lvl");
}

// Counts the button's bought and refused events.
class Press_listener : public Behaviour {
public:
    int bought = 0, refused = 0;
    void on_bought() { ++bought; }
    void on_refused() { ++refused; }
};

TEST(Upgrade, APurchaseAndARefusalRaiseTheirOwnEvents) {
    Test_world world;
    Upgrade_scene s(world, 1, 120);
    auto& listener = world.object("Listener").add_component<Press_listener>();
    s.button->Bought_event.add_listener(&listener, &Press_listener::on_bought);
    s.button->Refused_event.add_listener(&listener, &Press_listener::on_refused);
    // Each press raises exactly one of the two events, so the sum of both counters equals the
    // number of presses.
    s.button->Pressing();  // 100 of 120
    EXPECT_EQ(listener.bought, 1);
    EXPECT_EQ(listener.refused, 0);
    s.button->Pressing();  // 100 more, 20 left
    EXPECT_EQ(listener.bought, 1);
    EXPECT_EQ(listener.refused, 1);
}

TEST(Upgrade, TheLevelCaptionFollowsItsLanguagesFormat) {
    Test_world world;
    Upgrade_scene s(world, 1, 100);
    Ui_text& format = s.level.text(s.button->object(), "Format");
    // The {0} is replaced by the level. With no format text set, the caption falls back to the
    // plain "1Lvl" form seen in the other tests.
    format.text = "Ур. {0}";
    s.button->Lvl_format_text.reset(&format);
    world.step_frames(1);
    EXPECT_EQ(s.lvl_text->text, "Ур. 1");
    s.button->Pressing();
    EXPECT_EQ(s.lvl_text->text, "Ур. 2");
    // Nothing tells the button about the new text; the caption has to pick it up by itself in the
    // next frame.
    format.text = "Lvl {0}";  // the player picks another language
    world.step_frames(1);
    EXPECT_EQ(s.lvl_text->text, "Lvl 2");
}

TEST(Upgrade, TheLabelAddsThePurchasesOfEarlierLevels) {
    Test_world world;
    // Saved before the scene is built, since the button wakes and writes its label inside that
    // constructor.
    Save_Storehold::Save_parameter(P::Power_lvl, 1, 3);
    Save_Storehold::Save_parameter(P::Power_lvl, 3, 2);
    Save_Storehold::Save_parameter(P::Money_lvl, 2, 7);  // another parameter: not counted
    Upgrade_scene s(world, 3, 0);
    EXPECT_EQ(s.lvl_text->text, "4Lvl") << "2 + (3 - 1) + (1 - 1)";
    // The price follows this level's own value of 2 alone; the purchases of earlier levels raise
    // the label but not the cost.
    EXPECT_EQ(s.price_text->text, "150");
}

TEST(Upgrade, AMoneyButtonRaisesTheBonusAndTheDisplayCountsDown) {
    Test_world world;
    Level_fixture* level = nullptr;
    Upgrade_button* button = nullptr;
    {
        Save_Storehold::Save_parameter(P::Money_value, 1, 130);
        auto& o = world.inactive_object("Upgrade");
        button = &o.add_component<Upgrade_button>();
        // Chosen while the object is inactive, so the button wakes already tied to the money
        // bonus. It wakes before the level fixture exists and is pressed only after the level has
        // started.
        button->Type_parameter = P::Money_lvl;
        o.set_active(true);
    }
    Level_fixture l(world);
    level = &l;
    level->start();
    // Gives the money text time to count up to 130; otherwise the fall checked below would start
    // from a lower number.
    world.step_frames(60);
    ASSERT_EQ(level->money_text->text, "130");
    button->Pressing();
    EXPECT_EQ(world.store().get_int("Money_lvl1", -1), 2);
    world.step_frames(1);
    EXPECT_EQ(level->money_text->text, "128") << "a fall of 100 counts down by 2";
    // From 128 down to 30 at 2 a frame takes 49 frames, so 200 are ample, and the count must stop
    // at 30 without passing it.
    world.step_frames(200);
    EXPECT_EQ(level->money_text->text, "30");
    level->game->Money_collision_add(100);
    // Money level 2 takes 100 to 115. The amount is rounded up, so a factor just above 1.15 would
    // give 116.
    EXPECT_EQ(level->game->Money, 30 + 115) << "F = 1.15 (just below, in single precision)";
}

}  // namespace

/*
 * Loads the shipped Level_1 scene and plays it through scripted taps, direct calls on the
 * administrators and stepped time, checking the HUD, aiming, menus, end panels and saved records
 * together. In the fixture's tests load() comes first: it saves the money, loads the scene and
 * fetches the two administrators that the checks read. The aiming tests build their own world
 * instead, because the window level has to be saved before the scene loads. Many checks stand just
 * before and just after a moment on the end-of-run timeline, so the stepped times add up and
 * depend on each other.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/game_administrator.h"
#include "core/save_storehold.h"
#include "game/game_types.h"
#include "hud/interface_administrator.h"
#include "hud/ui_coin.h"
#include "launch/camera_control.h"
#include "launch/cannon.h"
#include "launch/joystick.h"
#include "launch/player_control.h"
#include "platform/input/input.h"
#include "platform/particles/particle_effect.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "support/asset_folder.h"
#include "support/test_world.h"

using namespace platform;
using test_support::shipped_assets;
using test_support::Test_world;
using P = Type_parameter_value_int;

namespace {

// The first level's scene file as shipped, on a 1280 x 720 screen.
class Level_scene : public ::testing::Test {
protected:
    // The money is saved and the screen sized before the scene loads, and one frame runs before
    // the administrators are fetched. The function returns void because the ASSERT macros need it;
    // a failed one leaves load() and not the test that called it.
    void load(int money = 1) {
        Save_Storehold::Save_parameter(P::Money_value, 1, money);
        world.engine().subsystem<Screen>().set_size(1280, 720);
        auto& scenes = world.engine().subsystem<Scene_manager>();
        ASSERT_TRUE(scenes.configure(game_registry(), Asset_paths(shipped_assets())).empty());
        ASSERT_TRUE(scenes.load_scene_now("Level_1"));
        world.step_frames(1);
        game = Game_administrator::Instance();
        ui = Interface_administrator::Instance();
        ASSERT_TRUE(game && ui);
    }
    // Looks an object up by name alone, which suits names in view: find_object gives null for a
    // button whose panel is hidden, as the game menu test relies on.
    Ui_text& text(const char* name) {
        Scene_object* o = world.engine().find_object(name);
        EXPECT_NE(o, nullptr) << name;
        return *o->get_component<Ui_text>();
    }
    // Looks an object up by its path in the active scene. This tells apart names that repeat, such
    // as Value and Heading, and the tests also use such paths to reach objects that are still
    // inactive.
    Ui_text& text_at(const char* path) {
        Scene_object* o = find_by_path(*world.engine().active_scene(), path);
        EXPECT_NE(o, nullptr) << path;
        return *o->get_component<Ui_text>();
    }
    // Scripts go by absolute frame number, so the tap is set for the next frame and two are
    // stepped to let it take effect. Frames go on while the time scale is 0, which is why buttons
    // can be tapped in a paused game.
    void tap(const char* name) {
        long long now = world.engine().time().frame;
        world.engine().subsystem<Input>().set_script(Input_script().tap(now + 1, name));
        world.step_frames(2);
    }
    Test_world world;
    // Both are null until load() sets them, and they belong to the scene loaded then: a test that
    // loads a scene again must fetch them again.
    Game_administrator* game = nullptr;
    Interface_administrator* ui = nullptr;
};

TEST_F(Level_scene, TheHudIsWiredToItsParts) {
    load(120);
    world.step_frames(60);
    EXPECT_EQ(text("Money_text").text, "120");
    EXPECT_EQ(ui->Shot_effect.size(), 4u);
    EXPECT_EQ(ui->Super_Shot_effect.size(), 3u);
    for (auto& banner : ui->Shot_effect) EXPECT_TRUE(banner && !banner->active_self());
    ASSERT_TRUE(ui->Cam);
    EXPECT_TRUE(ui->Canvas_game_wins && ui->Canvas_game_lose && ui->Game_menu_canvas);

    // The money top-left, the menu button top-right, whatever the screen.
    auto corners =
        world.engine().find_object("Menu_button")->get_component<Rect_transform>()->world_corners();
    // Corner 2 is the top right one, with y growing upward: the button keeps 24 px from the right
    // edge and 16 px from the top.
    EXPECT_FLOAT_EQ(corners[2].x, 1280 - 24);
    EXPECT_FLOAT_EQ(corners[2].y, 720 - 16);

    game->Change_Distance_traveled(37);
    EXPECT_EQ(text("Distance_text").text, "37m");
    // The distance's worth at the factor 1.1, rounded up: 37 x 1.1 = 40.7 becomes 41.
    EXPECT_EQ(text("Bonus_distance_text").text, "41");
}

TEST_F(Level_scene, TheAimingCursorSpansItsTrack) {
    load();
    ui->Activity_Cannon_interface(true);
    Transform& cursor = ui->Cursor_indicator_image->transform();
    // The indicator runs against the screen's x: 1 is the left end and -1 the right. The track is
    // 600 px wide around the middle of the screen, so the cursor stands at 640 - 300 x value.
    ui->Change_incline_indicator(1);
    EXPECT_FLOAT_EQ(cursor.position().x, 640 - 300);
    ui->Change_incline_indicator(-1);
    EXPECT_FLOAT_EQ(cursor.position().x, 640 + 300);
    EXPECT_FLOAT_EQ(cursor.position().y, 120 + 24);
}

// The green zone is the cannon's own window: a cursor half a pixel inside either of its drawn
// edges fires a super shot, half a pixel outside a normal one, whatever the screen and the saved
// window level (0.3 + 0.04 x level of the track's half-width).
TEST(Level_aim, ACursorInsideTheDrawnGreenIsASuperShotToThePixel) {
    struct Case {
        int saved_level;  // 0: never saved (level 1)
        int width, height;
        // From the formula above: 0.3 + 0.04 x 1 = 0.34, 0.3 + 0.04 x 5 = 0.5 and 0.3 - 0.04 x 4 =
        // 0.14.
        float green_share;  // the green's share of the track, worked out by hand
    } cases[] = {{0, 1280, 720, 0.34f}, {5, 720, 1280, 0.5f}, {-4, 1080, 2400, 0.14f}};
    for (const Case& c : cases) {
        for (int edge = 0; edge < 2; ++edge) {
            for (float offset : {-0.5f, 0.5f}) {
                SCOPED_TRACE(::testing::Message() << "level " << c.saved_level << " at "
                                                  << c.width << "x" << c.height << " edge "
                                                  << edge << " offset " << offset);
                // Each combination of case, edge and offset gets a fresh world, since a shot
                // changes the cannon's state and a saved level would carry over.
                Test_world world;
                if (c.saved_level != 0)
                    Save_Storehold::Save_parameter(P::Super_shot_range_lvl, c.saved_level);
                // The three sizes cover a wide and two tall screens; the green's share of the
                // track must come out the same however the canvas is scaled.
                world.engine().subsystem<Screen>().set_size(c.width, c.height);
                auto& scenes = world.engine().subsystem<Scene_manager>();
                ASSERT_TRUE(
                    scenes.configure(game_registry(), Asset_paths(shipped_assets())).empty());
                ASSERT_TRUE(scenes.load_scene_now("Level_1"));
                world.step_frames(1);
                Interface_administrator* ui = Interface_administrator::Instance();
                Cannon* cannon = Cannon::Instance();
                ASSERT_TRUE(ui && cannon && ui->Super_shot_window_rect);

                // Corner 0 is the lower left and corner 2 the upper right, so their x values are
                // the green's two edges. The point indicators mark the ends of the track.
                const auto green = ui->Super_shot_window_rect->world_corners();
                const float left = ui->Left_point_indicator->transform().position().x;
                const float right = ui->Right_point_indicator->transform().position().x;
                ASSERT_TRUE(ui->Super_shot_window_rect->object().active_in_hierarchy());
                EXPECT_NEAR((green[2].x - green[0].x) / (right - left), c.green_share, 1e-5f);

                // Inside means toward the middle: right of the left edge, left of the right one.
                const float x = edge == 0 ? green[0].x + offset : green[2].x - offset;
                // Turns a screen x back into an indicator value: 1 at the left end, 0 in the
                // middle, -1 at the right. At 1280 px the track runs from 340 to 940 and the level
                // 1 green starts at 538: x = 538.5 gives 0.3383, inside 0.34, and 537.5 gives
                // 0.3417, outside.
                const float value = 1 - 2 * (x - left) / (right - left);
                // The cannon and the cursor get the same value, and the cursor's position is
                // checked against x, so the shot is judged exactly where the cursor is drawn.
                cannon->Value_indicator = value;
                ui->Change_incline_indicator(value);
                EXPECT_NEAR(ui->Cursor_indicator_image->transform().position().x, x, 0.01f);
                cannon->Fire();
                world.step_frames(11);
                // The charger effect being switched on is taken as the sign of a super shot; a
                // positive offset lies inside the green at either edge.
                EXPECT_EQ(cannon->PS_charger->object().active_self(), offset > 0);
            }
        }
    }
}

TEST(Level_aim, AWindowClosedByASeriesOfSuperShotsDrawsNoGreen) {
    Test_world world;
    Save_Storehold::Save_parameter(P::Super_shot_range_lvl, -8);  // 0.3 - 0.32: no window
    auto& scenes = world.engine().subsystem<Scene_manager>();
    ASSERT_TRUE(scenes.configure(game_registry(), Asset_paths(shipped_assets())).empty());
    ASSERT_TRUE(scenes.load_scene_now("Level_1"));
    world.step_frames(1);
    Interface_administrator* ui = Interface_administrator::Instance();
    ASSERT_TRUE(ui && ui->Super_shot_window_rect);
    // The zone's own object has to be off, since a share of -0.02 has no width to draw.
    EXPECT_FALSE(ui->Super_shot_window_rect->object().active_self());
}

TEST_F(Level_scene, CoinLabelsAppearOverTheStruckObjectAndGo) {
    load();
    const Vec3 struck{0, 2, 10};
    Transform* hud = &ui->transform();
    const size_t parts = hud->child_count();
    ui->Spawn_coin(struck, 10);
    ASSERT_EQ(hud->child_count(), parts + 1) << "one label more";
    // A new label is added as the last child, so the count taken before the spawn is its index.
    Scene_object& label = hud->child(parts)->object();
    EXPECT_EQ(label.name(), "Coin_label");
    EXPECT_EQ(label.get_component<UI_coin>()->Value_text->text, "+10");
    // The label's position is compared directly with the camera's screen point, so the HUD's world
    // units are screen pixels here.
    Vec3 expected = Camera::main()->world_to_screen(struck);
    EXPECT_NEAR(label.transform().position().x, expected.x, 1e-3);
    EXPECT_NEAR(label.transform().position().y, expected.y, 1e-3);
    // The Ref turns false when the label is destroyed, which a plain pointer could not show. The
    // checks stand at 1.4 s and 1.6 s, on either side of the lifetime.
    Ref<Scene_object> ref = &label;
    world.step_seconds(1.4f);
    EXPECT_TRUE(ref);
    world.step_seconds(0.2f);
    EXPECT_FALSE(ref) << "the label's lifetime is 1.5 s";

    ui->No_spawn_money_UI_bool = true;
    ui->Spawn_coin(struck, 10);
    // The first label is gone by now, so an unchanged count means that the flag kept a second one
    // from being made.
    EXPECT_EQ(hud->child_count(), parts);
}

TEST_F(Level_scene, AWonRunTalliesAndItsUpgradeButtonsSpendTheMoney) {
    load(400);
    game->Change_Distance_traveled(57);
    game->Money_collision_add(30);
    world.analytics().clear();
    game->End_game(true);
    // The slow beat uses up only 0.3 s of game time, so the canvas, due at 2.8 s of game time,
    // comes 3.7 s after the end.
    world.step_seconds(3.8f);  // the finish's slow beat (1.2 s at a quarter speed), then 2.5 s
    ASSERT_TRUE(ui->Canvas_game_wins->active_self());
    EXPECT_EQ(text_at("Win_canvas/Panel/Heading").text, "Level completed");
    world.step_seconds(2);
    EXPECT_EQ(text_at("Results_panel/Panel/Results/Distance_money/Value").text, "57");
    EXPECT_EQ(text_at("Results_panel/Panel/Results/Bonus_money/Value").text, "9");
    EXPECT_EQ(text_at("Results_panel/Panel/Results/Total_money/Value").text, "96");

    const int money = game->Money;
    // Hits of 30 are credited as 33 and the distance of 57 as 63, on top of the 400 saved at load.
    EXPECT_EQ(money, 400 + 33 + 63);
    tap("Power_button");
    EXPECT_EQ(game->Money, money - 100);
    // The level is saved under a key that ends in the level's number. The default of -1 tells a
    // value that was never saved from a real one.
    EXPECT_EQ(world.store().get_int("Power_lvl1", -1), 2);
    tap("Money_button");
    EXPECT_EQ(game->Money, money - 200);
    EXPECT_EQ(world.store().get_int("Money_lvl1", -1), 2);
    world.step_frames(120);
    EXPECT_EQ(text_at("Win_canvas/Panel/Money_text").text, std::to_string(money - 200));
}

TEST_F(Level_scene, ALostRunShowsItsTallyWhileItCounts) {
    load();
    game->Change_Distance_traveled(40);
    game->End_game(false);
    // Found once by path while still inactive, then watched through the same pointer as it
    // appears.
    Scene_object* results = find_by_path(*world.engine().active_scene(), "Results_panel");
    ASSERT_NE(results, nullptr);
    // The lose canvas at 1.2 s with its heading, the tally 0.4 s later.
    world.step_seconds(1.1f);
    // The checks stand at 1.1, 1.3 and 1.7 s, around the canvas at 1.2 s and the tally at 1.6 s. A
    // lost run has no slow beat, so these are plain seconds.
    EXPECT_FALSE(ui->Canvas_game_lose->active_self());
    EXPECT_FALSE(results->active_self());
    world.step_seconds(0.2f);
    EXPECT_TRUE(ui->Canvas_game_lose->active_self());
    EXPECT_FALSE(results->active_self()) << "the heading comes first";
    world.step_seconds(0.4f);
    EXPECT_TRUE(results->active_self());
    world.step_seconds(2);
    EXPECT_EQ(text_at("Results_panel/Panel/Results/Distance_money/Value").text, "40");
    // The distance of 40 plus a bonus of 4, as 40 x 1.1 = 44 needs no rounding up.
    EXPECT_EQ(text_at("Results_panel/Panel/Results/Total_money/Value").text, "44");
}

TEST_F(Level_scene, AWonRunShowsFinishHoldsTheCameraOutsideAndTalliesAfterTheHeading) {
    load();
    Camera_control* camera = Camera_control::Instance();
    ASSERT_TRUE(camera && ui->Finish_banner);
    // Switched on by hand, so that the check after End_game sees a real change. The banner and the
    // camera are checked before any frame is stepped: both must react within the call.
    camera->Activity_bool = true;
    EXPECT_FALSE(ui->Finish_banner->active_self());
    game->Change_Distance_traveled(300);
    game->End_game(true);
    EXPECT_TRUE(ui->Finish_banner->active_self());
    EXPECT_FALSE(camera->Activity_bool) << "the camera stops where it stands, before the finish";
    Scene_object* results = find_by_path(*world.engine().active_scene(), "Results_panel");
    ASSERT_NE(results, nullptr);
    // The slow beat: 1.2 s at a quarter speed, 0.3 s of the 2.8 s to the win canvas.
    EXPECT_FLOAT_EQ(world.engine().time().time_scale, 0.25f);
    // 3.6 s come to 0.3 + 2.4 = 2.7 s of game time, just short of the canvas at 2.8 s. The next
    // 0.2 s reach 2.9 s and show it, and 0.4 s more reach 3.3 s, when the tally must be up too.
    world.step_seconds(3.6f);
    EXPECT_FLOAT_EQ(world.engine().time().time_scale, 1.0f);
    EXPECT_FALSE(results->active_self()) << "not over the finish's slow beat";
    EXPECT_FALSE(ui->Canvas_game_wins->active_self());
    world.step_seconds(0.2f);
    EXPECT_TRUE(ui->Canvas_game_wins->active_self());
    EXPECT_FALSE(results->active_self());
    world.step_seconds(0.4f);
    EXPECT_TRUE(results->active_self());
}

TEST_F(Level_scene, ALostRunKeepsTheCameraFollowingAndShowsNoFinish) {
    load();
    Camera_control* camera = Camera_control::Instance();
    ASSERT_TRUE(camera);
    camera->Activity_bool = true;
    game->End_game(false);
    // The counterpart of the won run: only a win stops the camera and shows the banner.
    EXPECT_TRUE(camera->Activity_bool);
    EXPECT_FALSE(ui->Finish_banner->active_self());
}

TEST_F(Level_scene, TheMenuButtonPausesTheGameAndResumeGoesOn) {
    load();
    tap("Menu_button");
    EXPECT_TRUE(ui->Game_menu_bool);
    EXPECT_TRUE(ui->Game_menu_canvas->active_self());
    EXPECT_EQ(world.engine().time().time_scale, 0);
    tap("Menu_button");
    EXPECT_TRUE(ui->Game_menu_bool) << "the menu's backdrop covers the button";
    tap("Resume_button");
    EXPECT_FALSE(ui->Game_menu_bool);
    EXPECT_EQ(world.engine().time().time_scale, 1);
    // The menu's key pauses and resumes as its buttons do.
    for (float scale : {0.0f, 1.0f}) {
        // The frame is read anew on each pass because scripts use absolute frame numbers. The
        // first press must pause the game and the second resume it.
        const long long now = world.engine().time().frame;
        world.engine().subsystem<Input>().set_script(
            Input_script().key_press(now + 1, Key_code::Escape));
        world.step_frames(2);
        EXPECT_EQ(world.engine().time().time_scale, scale);
        EXPECT_EQ(ui->Game_menu_bool, scale == 0);
    }
}

TEST_F(Level_scene, TheEndCanvasesLeaveThroughTheGameMenuAndKeepTheMenuButtonReachable) {
    load();
    game->End_game(false);
    world.step_seconds(1.3f);
    ASSERT_TRUE(ui->Canvas_game_lose->active_self());
    // Looked up by path because the button is inactive while the next level is locked.
    Scene_object* next =
        find_by_path(*world.engine().active_scene(), "Lose_canvas/Panel/Next_level_button");
    ASSERT_TRUE(next);
    EXPECT_FALSE(next->active_self()) << "Level_2 stays locked until Level_1 is won";
    // Won before (another run): the game menu, shown now, offers the next level.
    world.store().set_int("Level_won1", 1);
    tap("Menu_button");
    EXPECT_TRUE(ui->Game_menu_bool) << "the end canvas lets the tap through to the HUD";
    tap("Resume_button");
    tap("Next_level_button");
    world.step_seconds(1.2f);
    // The next scene is loaded in the background; waiting for that work keeps the result
    // independent of the machine's speed, and the frames after it let the new scene take over.
    world.engine().subsystem<Scene_manager>().wait_for_background_work();
    world.step_frames(2);
    EXPECT_EQ(world.engine().active_scene()->name(), "Level_2");
}

// After the end the game menu takes the end panel's place: nothing of it shows or takes a tap
// under the menu, and Continue brings it back as it was.
TEST_F(Level_scene, TheGameMenuAfterTheEndHidesTheEndPanelUntilContinue) {
    load(400);  // enough for an upgrade once the panel is back
    game->End_game(true);
    world.step_seconds(5);
    Scene_object* results = find_by_path(*world.engine().active_scene(), "Results_panel");
    ASSERT_TRUE(results && results->active_self());
    ASSERT_TRUE(ui->Canvas_game_wins->active_self());
    const auto corners = world.engine()
                             .find_object("Power_button")
                             ->get_component<Rect_transform>()
                             ->world_corners();
    // The button's centre, halfway between opposite corners. It is worked out while the panel is
    // up, because find_object no longer finds the button once the menu hides it.
    const Vec2 power{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    auto& panels = world.engine().subsystem<Ui_system>();
    ASSERT_NE(panels.raycast(power), nullptr);

    tap("Menu_button");
    ASSERT_TRUE(ui->Game_menu_bool);
    EXPECT_FALSE(ui->Canvas_game_wins->active_self());
    EXPECT_FALSE(results->active_self());
    EXPECT_EQ(world.engine().find_object("Power_button"), nullptr);
    // The same point must now hit something that belongs to the game menu: a null result would
    // mean the menu leaves a gap there, and another parent that the old panel still takes taps.
    const Graphic* under = panels.raycast(power);
    ASSERT_NE(under, nullptr);
    EXPECT_TRUE(under->object().transform().is_child_of(ui->Game_menu_canvas->transform()))
        << under->object().name();

    tap("Resume_button");
    EXPECT_FALSE(ui->Game_menu_bool);
    EXPECT_TRUE(ui->Canvas_game_wins->active_self());
    EXPECT_TRUE(results->active_self());
    EXPECT_FALSE(ui->Game_menu_canvas->active_self());
    // The panel works again: its upgrade button spends.
    const int money = game->Money;
    // The spending is checked and not just the visibility, so a panel that came back without
    // working buttons would fail.
    tap("Power_button");
    EXPECT_LT(game->Money, money);
}

// A thumb on the joystick stays held and steering while another finger fires or opens the menu.
TEST_F(Level_scene, AFingerOnTheJoystickAndAnotherOnTheButtonsWorkTogether) {
    load();
    Scene_object* stick_object = find_by_path(*world.engine().active_scene(), "Hud/Joystick");
    ASSERT_NE(stick_object, nullptr);
    EXPECT_FALSE(stick_object->active_self()) << "no joystick while the cannon aims";
    auto* stick = stick_object->get_component<Joystick>();
    Cannon* cannon = Cannon::Instance();
    ASSERT_TRUE(stick && cannon);
    Input& input = world.engine().subsystem<Input>();
    // Hands over a script and steps it at once. The script is built before the call, so each
    // next() inside it counts from the same frame, the first one to be stepped.
    auto play = [&](Input_script script, int frames) {
        input.set_script(std::move(script));
        world.step_frames(frames);
    };
    auto next = [&] { return world.engine().time().frame + 1; };

    // Pointer 1 fires and later opens the menu, while pointer 0 is kept for the joystick; the two
    // ids let one lift without ending the other.
    play(Input_script().tap(next(), "Fire_button", 1), 2);
    EXPECT_FALSE(cannon->Start_bool);
    world.step_seconds(2);
    Player_control* figure = nullptr;
    for (Player_control* p : world.engine().find_all_active<Player_control>()) figure = p;
    ASSERT_NE(figure, nullptr) << "the figure is in flight";
    ASSERT_TRUE(stick_object->active_self()) << "and the joystick shows to steer it";
    // The centre comes back as an optional, so it is asserted before the offsets below are added
    // to it.
    auto at = world.engine().subsystem<Ui_system>().screen_center_of(*stick_object);
    ASSERT_TRUE(at);
    // The base is 200 px across on this screen: 50 px right of its centre is half the input.
    play(Input_script().pointer_down(next(), *at + Vec2{50, 0}, 0), 1);
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.5f);
    // 25 px at half input means 50 px at full input, well inside the base's radius of 100 px.
    const Vec3 knob = stick_object->transform().find("Handle")->position();
    EXPECT_NEAR(knob.x - stick_object->transform().position().x, 25, 0.01f)
        << "the knob at half input is a quarter of the base's width out: inside it at full input";
    // Lifts the thumb so that the next script begins with a new press.
    play(Input_script().pointer_up(next(), *at, 0), 1);
    // The thumb presses above the centre in the first frame. In the second the other finger taps
    // the menu button while the thumb moves 100 px left, a full radius, which gives -1.
    play(Input_script()
             .pointer_down(next(), *at + Vec2{0, 50}, 0)
             .tap(next() + 1, "Menu_button", 1)
             .pointer_move(next() + 1, *at + Vec2{-100, 0}, 0),
         3);
    EXPECT_TRUE(ui->Game_menu_bool) << "the second finger opened the menu";
    EXPECT_TRUE(figure->Movement_bool) << "while the first holds the joystick";
    EXPECT_FLOAT_EQ(stick->Horizontal(), -1.0f) << "and steers with it";
    EXPECT_FLOAT_EQ(figure->Movement_direction.x, -1.0f);

    // Lifting the thumb must stop the steering even though the menu is still open.
    play(Input_script().pointer_up(next(), *at, 0), 1);
    EXPECT_FALSE(figure->Movement_bool);
    EXPECT_EQ(stick->Direction(), (Vec2{0, 0}));
}

}  // namespace

namespace {

// The end of a run records the level's best and stars; the end panel's record strip shows them
// once the tally is done, and "New best!" only when an earlier run was beaten.
TEST_F(Level_scene, TheEndPanelShowsTheStarsTheBestAndANewBest) {
    load();
    // Searches the active scene on each call, so the same helper still works after the scene is
    // loaded again below.
    auto object = [&](const char* path) {
        return find_by_path(*world.engine().active_scene(), path);
    };
    ASSERT_TRUE(object("Run_record/Stars"));
    for (int i = 0; i < 3; ++i) game->Money_collision_add(5);
    game->Change_Distance_traveled(200);
    game->End_game(true);
    world.step_seconds(7);  // the finish's slow beat, the win canvas, its heading, the tally
    EXPECT_EQ(world.store().get_int("Level_won1", 0), 1);
    EXPECT_EQ(world.store().get_int("Best_distance1", 0), 200);
    // What the wallet gained: 200 units pay 1.1 x 200 = 220 (exact in single precision), three
    // hits of 5 are credited ceil(5.5) = 6 each: 238 (not the 237 of rounding their sum). A win
    // below the level's mark of 400, without a super shot.
    EXPECT_EQ(world.store().get_int("Best_total1", 0), 238);
    EXPECT_EQ(world.store().get_int("Stars1", 0), 1);
    EXPECT_TRUE(object("Run_record/Stars")->active_self());
    // The green channel tells a lit star from a dark one: with one star earned, the first is above
    // 0.6 and the second below it.
    EXPECT_GT(object("Run_record/Stars/Star_1")->get_component<Ui_text>()->color.g, 0.6f);
    EXPECT_LT(object("Run_record/Stars/Star_2")->get_component<Ui_text>()->color.g, 0.6f);
    EXPECT_EQ(text_at("Run_record/Best/Value").text, "238");
    EXPECT_FALSE(object("Run_record/New_best")->active_self()) << "the first run beats nothing";

    // The next run, lost but longer, is a new best.
    auto& scenes = world.engine().subsystem<Scene_manager>();
    ASSERT_TRUE(scenes.load_scene_now("Level_1"));
    world.step_frames(1);
    // The second load makes a new administrator, so the pointer is fetched again before use. The
    // store stays the same, which is how the first run's best is still there to beat.
    game = Game_administrator::Instance();
    game->Change_Distance_traveled(250);
    game->End_game(false);
    world.step_seconds(6);
    EXPECT_TRUE(object("Run_record/New_best")->active_self());
    // 250 x 1.1 = 275 beats the stored 238, although the run was lost.
    EXPECT_EQ(text_at("Run_record/Best/Value").text, "275");
    EXPECT_EQ(world.store().get_int("Stars1", 0), 1) << "the win's star is kept";
}

}  // namespace

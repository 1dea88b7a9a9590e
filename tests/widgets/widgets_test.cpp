/*
 * Checks the small interface widgets: hover and press feedback, links, a picture selector, a group
 * toggle and the version label. Pointer tests share a fixture with one button. They add and
 * configure components while the button is inactive, activate it, and then feed one input script
 * per frame. Sounds are recognised by loudness, since each clip holds a constant level and the
 * mixer's output is captured. The selector, toggle and version tests need no pointer and build
 * their own world, calling the widgets' methods directly or stepping a single frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/app_version.h"
#include "platform/base/log.h"
#include "platform/app/open_url.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/mixer.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "support/test_world.h"
#include "widgets/change_visual_image_ui.h"
#include "widgets/illumination.h"
#include "widgets/link.h"
#include "widgets/on_object_button.h"
#include "widgets/version_manager.h"

using namespace platform;
using test_support::Test_world;

namespace {

// A button of 100 x 100 pixels centred at (400, 300) on a canvas of an 800 x 600 screen.
class Widget_test : public ::testing::Test {
  protected:
    // The button covers x 350 to 450 and y 250 to 350, so the tests use (400, 300) as a point on
    // it and (700, 50) as a point off it. It is inactive so that components see their fields
    // filled in when they start.
    void SetUp() override {
        world.engine().subsystem<Screen>().set_size(800, 600);
        world.engine().subsystem<Mixer>().set_capture(true);
        auto& canvas = world.object("Canvas");
        canvas.add_component<Canvas>();
        button = &world.engine().create_child(canvas, "Button");
        button->set_active(false);
        auto& rect = button->add_component<Rect_transform>();
        rect.set_size_delta({100, 100});
        rect.set_position({400, 300, 0});
        image = &button->add_component<Ui_image>();
    }
    // A short clip of constant samples, so that the loudness mixed tells which clip played.
    static std::shared_ptr<const Audio_clip> clip(const char* name, float level) {
        return std::make_shared<Audio_clip>(name, 1, Mixer::k_sample_rate,
                                            std::vector<float>(64, level));
    }
    // With play_on_awake off, a sound in the output can only come from the widget under test.
    Audio_source& add_source() {
        auto& s = button->add_component<Audio_source>();
        s.play_on_awake = false;
        return s;
    }
    // Runs one frame with `script` and returns the loudest sample mixed in it.
    float frame(Input_script script = {}) {
        world.engine().subsystem<Input>().set_script(std::move(script));
        world.step_frames(1);
        float loudest = 0;
        // The absolute value is taken so that negative samples count towards the loudness too.
        for (float s : world.engine().subsystem<Mixer>().take_output())
            loudest = std::max(loudest, std::fabs(s));
        return loudest;
    }

    Test_world world;
    Scene_object* button = nullptr;
    Ui_image* image = nullptr;
};

TEST_F(Widget_test, IlluminationSwapsSpritesAndPlaysItsSoundsAsThePointerMovesPressesAndLeaves) {
    // Must be set before the first frame, because the component takes its missing default from the
    // image when it starts.
    image->sprite = "plain";
    add_source();
    auto& lit = button->add_component<Illumination>();
    lit.Sprite_enter = "lit";
    lit.Sprite_homing = "pressed";
    // The three levels differ, and no two add up to the third, so two clips played together cannot
    // pass for another one.
    lit.Sound_enter = clip("enter", 0.1f);
    lit.Sound_exit = clip("exit", 0.2f);
    lit.Sound_homing = clip("homing", 0.4f);
    button->set_active(true);
    frame();
    EXPECT_EQ(lit.Sprite_def, "plain") << "an absent default is the image's sprite at start";
    ASSERT_NE(lit.audioo.get(), nullptr);

    struct Step {
        const char* what;
        Input_script script;
        const char* sprite;
        float sound;
    };
    // The steps build on each other and must run in this order. Release goes back to the default
    // sprite, not to "lit", although the pointer is still over the button, and it plays the same
    // sound as the press.
    const Step steps[] = {
        {"enter", Input_script().pointer_move(1, {400, 300}), "lit", 0.1f},
        {"press", Input_script().pointer_down(1, {400, 300}), "pressed", 0.4f},
        {"release", Input_script().pointer_up(1, {400, 300}), "plain", 0.4f},
        {"leave", Input_script().pointer_move(1, {700, 50}), "plain", 0.2f},
        {"nothing", Input_script(), "plain", 0.0f},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Release and leave both expect "plain". Overwriting the sprite before each step shows
        // that the widget wrote it in this very frame; in the idle step the marker has to survive.
        image->sprite = "stale";
        float sound = frame(s.script);
        EXPECT_EQ(image->sprite, std::string(s.what) == "nothing" ? "stale" : s.sprite);
        EXPECT_NEAR(sound, s.sound, 1e-4f);
    }
}

TEST_F(Widget_test, IlluminationReactsOnlyToThePairsWhoseSpriteIsSetAndSkipsAbsentSounds) {
    add_source();
    auto& lit = button->add_component<Illumination>();
    lit.Sprite_def = "own_default";
    // Only the press pair has its sprite. The enter sound is set as well, to show that a sound
    // without its sprite stays silent.
    lit.Sprite_homing = "pressed";
    lit.Sound_homing = clip("homing", 0.4f);
    lit.Sound_enter = clip("enter", 0.1f);  // no Sprite_enter: enter and leave do nothing
    image->sprite = "plain";
    button->set_active(true);
    frame();
    EXPECT_EQ(lit.Sprite_def, "own_default") << "a default set in the scene is kept";

    EXPECT_EQ(frame(Input_script().pointer_move(1, {400, 300})), 0.0f);
    EXPECT_EQ(image->sprite, "plain");
    EXPECT_NEAR(frame(Input_script().pointer_down(1, {400, 300})), 0.4f, 1e-4f)
        << "the press sound plays without an exit sound";
    EXPECT_EQ(image->sprite, "pressed");
    // Release restores Sprite_def, not the "plain" the image had at start, because a default was
    // given.
    EXPECT_NEAR(frame(Input_script().pointer_up(1, {400, 300})), 0.4f, 1e-4f);
    EXPECT_EQ(image->sprite, "own_default");
    EXPECT_EQ(frame(Input_script().pointer_move(1, {700, 50})), 0.0f);
}

TEST_F(Widget_test, IlluminationWithoutAnAudioSourceStillSwapsSpritesAndSaysWhyItIsSilent) {
    auto& lit = button->add_component<Illumination>();
    lit.Sprite_enter = "lit";
    lit.Sound_enter = clip("enter", 0.1f);
    // Capturing starts before the button is activated, since the message is expected from the
    // component's start.
    Log_capture log;
    button->set_active(true);
    frame();
    EXPECT_TRUE(log.contains(
        "Illumination on 'Button': sounds are set but the object has no Audio_source"));
    EXPECT_EQ(frame(Input_script().pointer_move(1, {400, 300})), 0.0f);
    EXPECT_EQ(image->sprite, "lit");
}

TEST_F(Widget_test, LinkColoursItsTextUnderThePointerAndOpensItsAddress) {
    auto& text = button->add_component<Ui_text>();
    // Grey is neither the enter nor the exit colour, so both changes are visible.
    text.color = {0.5f, 0.5f, 0.5f, 1};
    auto& link = button->add_component<Link>();
    link.Text_.reset(&text);
    link.link = "https://example.org/author";
    button->set_active(true);
    frame(Input_script().pointer_move(1, {400, 300}));
    EXPECT_EQ(text.color, (Color{0, 1, 0, 1}));
    frame(Input_script().pointer_move(1, {700, 50}));
    EXPECT_EQ(text.color, (Color{0, 0, 0, 1}));

    // Called directly, without a pointer. The first address is recorded by the opener; the second,
    // with a file scheme, is refused, so the recorded list still has one entry at the end.
    link.Active();
    link.link = "file:///etc/passwd";
    Log_capture log;
    link.Active();
    EXPECT_TRUE(log.contains("refused"));
    EXPECT_EQ(world.engine().subsystem<Url_opener>().recorded(),
              std::vector<std::string>{"https://example.org/author"});
}

TEST_F(Widget_test, LinkWhoseTextIsAbsentOrDestroyedSkipsTheColourChange) {
    auto& link = button->add_component<Link>();
    EXPECT_EQ(link.link, "https://example.com/");
    button->set_active(true);
    // Here the reference was never set. Nothing is compared afterwards: the test passes if
    // entering and leaving do not crash.
    frame(Input_script().pointer_move(1, {400, 300}));
    frame(Input_script().pointer_move(1, {700, 50}));

    auto& label = world.engine().create_child(*button, "Label");
    link.Text_.reset(&label.add_component<Ui_text>());
    world.engine().destroy(label);
    // The frame lets the destruction take effect; after it the reference must read as unset
    // instead of pointing at the dead text.
    world.step_frames(1);
    EXPECT_FALSE(link.Text_);
    frame(Input_script().pointer_move(1, {400, 300}));
    frame(Input_script().pointer_move(1, {700, 50}));
}

TEST(Change_visual_image_ui, StepsThroughThePicturesWithoutWrappingAndNeverBackToIndexZero) {
    Test_world world;
    auto& o = world.object("Selector");
    auto& image = o.add_component<Ui_image>();
    auto& selector = o.add_component<Change_visual_image_ui>();
    selector.Sprite_lvl = {"a", "b", "c"};
    selector.Image_UI.reset(&image);
    selector.Sprite_obj = "follows";

    struct Step {
        void (Change_visual_image_ui::*press)();
        int index;
        const char* shown;
    };
    using C = Change_visual_image_ui;
    // Starting from index 0, Up goes to 1 and 2 and then stays at 2, the last of three pictures.
    // Down goes to 1 and stays there, so "a" cannot be reached again once it was left.
    const Step steps[] = {{&C::Up, 1, "b"},   {&C::Up, 2, "c"},   {&C::Up, 2, "c"},
                          {&C::Down, 1, "b"}, {&C::Down, 1, "b"}, {&C::Up, 2, "c"}};
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        (selector.*steps[i].press)();
        EXPECT_EQ(selector.Nomer_sprite, steps[i].index);
        EXPECT_EQ(image.sprite, steps[i].shown);
        EXPECT_EQ(selector.Sprite_obj, steps[i].shown);
    }
}

TEST(Change_visual_image_ui, AnEmptyListOrAStartOutsideTheListShowsNothingWrong) {
    Test_world world;
    auto& o = world.object("Selector");
    auto& image = o.add_component<Ui_image>();
    image.sprite = "untouched";
    auto& selector = o.add_component<Change_visual_image_ui>();
    selector.Image_UI.reset(&image);
    // With no pictures the index must stay at 0, and neither the image nor the follower is
    // written.
    selector.Up();
    selector.Down();
    EXPECT_EQ(selector.Nomer_sprite, 0);
    EXPECT_EQ(image.sprite, "untouched");
    EXPECT_EQ(selector.Sprite_obj, "") << "an unset follower stays unset";

    selector.Sprite_lvl = {"a", "b", "c"};
    // The list has indexes 0 to 2. Up leaves 5 alone, and two Downs lead through 4 to 3, still
    // outside, so the image is not touched. The third Down reaches 2 and shows "c".
    selector.Nomer_sprite = 5;  // as a scene might set it
    selector.Up();
    EXPECT_EQ(selector.Nomer_sprite, 5);
    selector.Down();
    selector.Down();
    EXPECT_EQ(selector.Nomer_sprite, 3);
    EXPECT_EQ(image.sprite, "untouched");
    selector.Down();
    EXPECT_EQ(image.sprite, "c");
}

TEST(On_object_button, TheToggleFollowsItsOwnStateAndTheSwapLeavesItAlone) {
    Test_world world;
    auto& group_a = world.object("A");
    auto& group_b = world.object("B");
    auto& other = world.object("Other");
    group_a.set_active(false);
    group_b.set_active(false);
    auto& buttons = world.object("Buttons").add_component<On_object_button>();
    // The absent entry sits between the groups, so B changes only if the loop skips it and carries
    // on.
    buttons.On_and_button_objects = {Ref<Scene_object>(group_a), Ref<Scene_object>(),
                                     Ref<Scene_object>(group_b)};
    buttons.Off_objects = {Ref<Scene_object>(other)};
    // Two separate checks, because "not shown" would also hold when only one of the groups is off.
    auto shown = [&] { return group_a.active_self() && group_b.active_self(); };
    auto hidden = [&] { return !group_a.active_self() && !group_b.active_self(); };

    buttons.Button_version();
    EXPECT_TRUE(shown());
    buttons.Button_version();
    EXPECT_TRUE(hidden());
    buttons.Button_version();
    EXPECT_TRUE(shown());
    buttons.Button_version();
    // An even number of presses leaves the toggle off, which the swap below starts from.
    ASSERT_TRUE(hidden());

    buttons.On_and_Off();
    EXPECT_TRUE(shown());
    EXPECT_FALSE(other.active_self());
    EXPECT_FALSE(buttons.Active) << "the swap does not touch the toggle";
    // Active was still false, so this press sets it to true and shows groups that are already
    // visible. Only the next press hides them.
    buttons.Button_version();
    EXPECT_TRUE(shown()) << "the toggle goes on from false to true, not from what the swap showed";
    buttons.Button_version();
    EXPECT_TRUE(hidden());
}

TEST(Version_manager, TheLabelShowsTheApplicationsVersion) {
    for (const char* version : {"", "1.4"}) {
        SCOPED_TRACE(version);
        Test_world world;
        auto& app = world.engine().subsystem<App_version>();
        EXPECT_EQ(app.version(), build_version());
        if (*version) app.set_version(version);
        // The object stays inactive until its text reference is set, because the label is filled
        // in when the component starts.
        auto& o = world.inactive_object("Version");
        auto& text = o.add_component<Ui_text>();
        o.add_component<Version_manager>().Version_text.reset(&text);
        o.set_active(true);
        world.step_frames(1);
        EXPECT_EQ(text.text,
                  "Версия: V" + (*version ? std::string(version) : std::string(build_version())));
    }
    // Without this, an empty build version would go unnoticed above, where both sides would end in
    // a bare "V".
    EXPECT_FALSE(build_version().empty());
}

}  // namespace

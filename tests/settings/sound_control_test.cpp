/*
 * Runs Sound_control inside a real engine and mixer. Each test prepares a player on an inactive
 * object, fills in its fields and wakes it, then compares the volume of its source, and mostly the
 * samples that reach the mixer, with worked products of own volume, entry volume and saved
 * setting. Clips of one constant level make those samples predictable. Slider changes go through a
 * settings panel, and pointer events through scripted input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/save_storehold.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/mixer.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"
#include "settings/sound_control.h"
#include "settings_panel.h"
#include "support/physics_builders.h"
#include "support/test_world.h"

using namespace platform;
using test_support::Settings_panel;
using test_support::Test_world;

namespace {

// A clip that holds one level for `seconds`, so that a mixed sample is level × volume.
std::shared_ptr<const Audio_clip> level_clip(float level, float seconds = 1) {
    // The sample count is seconds × sample rate, so a 0.05 s clip holds a twentieth of a second of
    // equal samples.
    return std::make_shared<Audio_clip>(
        "level", 1, Mixer::k_sample_rate,
        std::vector<float>(static_cast<size_t>(seconds * Mixer::k_sample_rate), level));
}

class Sound_players : public ::testing::Test {
  protected:
    // Capture is on before any frame runs, because next_level() reads the mixed samples back.
    Sound_players() : mixer(world.engine().subsystem<Mixer>()) { mixer.set_capture(true); }

    // An inactive player; `own_volume` >= 0 gives it an own audio source of that volume.
    Sound_control& player(const char* name, Type_sound type, Type_gameObject where,
                          float own_volume = -1) {
        // The object stays inactive while the component is added and its fields are set, so the
        // test's later set_active(true) wakes a fully configured player.
        auto& o = world.inactive_object(name);
        // The default of -1 means no own source; 0 would still add one, only silent.
        if (own_volume >= 0) o.add_component<Audio_source>().set_volume(own_volume);
        auto& s = o.add_component<Sound_control>();
        s.Type = type;
        s.Type_gameObject_enum = where;
        return s;
    }
    // The level of the samples mixed in the next frame (all of them the same, else -1).
    float next_level() {
        // Drops what earlier frames left, so that the second take_output() holds just the frame
        // stepped here.
        mixer.take_output();
        world.step_frames(1);
        std::vector<float> out = mixer.take_output();
        if (out.empty()) return -1;
        // The empty case has returned already: minmax_element would give end iterators, which must
        // not be dereferenced.
        auto [lo, hi] = std::minmax_element(out.begin(), out.end());
        // A clip that starts or stops partway through the frame leaves two levels, and the -1 then
        // matches no expected level.
        return *hi - *lo < 1e-6f ? *lo : -1;
    }

    // Declared before `mixer`, because members are initialised in this order and the reference is
    // taken from this world's engine.
    Test_world world;
    Mixer& mixer;
};

TEST_F(Sound_players, TheWorkedExampleInTheMixedSamples) {
    // Saved before the player wakes, so its first volume is already 0.8 × 0.5 = 0.4.
    Save_Storehold::Save_parameter(Type_parameter_value_float::Sound_effect, 0.5f);
    Settings_panel panel(world);
    panel.start();
    Sound_control& s = player("Player", Type_sound::Effect, Type_gameObject::No_destroy, 0.8f);
    s.Sound_enable = level_clip(0.5f);
    // With this flag the enable sound loops, so it is still part of the later sample checks.
    s.Sound_enable_bool = true;
    s.Sound_array.push_back({"louder", level_clip(0.25f), 1.5f});
    s.object().set_active(true);
    // Read only after waking, which is when the player finds its source.
    Audio_source& source = *s.Audioo;

    EXPECT_FLOAT_EQ(source.volume(), 0.4f);
    EXPECT_NEAR(next_level(), 0.5f * 0.4f, 1e-6f) << "0.8 × 0.5";
    // The entry's 1.5 raises the volume of the whole source, so the loop gets louder too: (0.5 +
    // 0.25) × 0.6 = 0.45.
    s.Sound_PlayOneShot(0);
    EXPECT_NEAR(source.volume(), 0.6f, 1e-6f) << "0.8 × 1.5 × 0.5";
    EXPECT_NEAR(next_level(), (0.5f + 0.25f) * 0.6f, 1e-6f) << "the one-shot mixes over the loop";
    // The slider starts again from the own volume of 0.8 and drops the 1.5 of the last one-shot,
    // giving 0.2. The one-second one-shot still sounds, so the mix is 0.75 × 0.2 = 0.15.
    panel.effects->set_value(0.25f);
    EXPECT_NEAR(source.volume(), 0.2f, 1e-6f) << "0.8 × 0.25, at once";
    EXPECT_NEAR(next_level(), (0.5f + 0.25f) * 0.2f, 1e-6f);
    s.Sound_PlayOneShot(0);
    EXPECT_NEAR(source.volume(), 0.3f, 1e-6f) << "0.8 × 1.5 × 0.25: the slider's setting holds";
    // The list has one entry, so 5 lies past its end and -1 before its start.
    s.Sound_PlayOneShot(5);
    s.Sound_play_Loop(-1);
    EXPECT_NEAR(source.volume(), 0.3f, 1e-6f) << "an index outside the list changes nothing";
}

TEST_F(Sound_players, PlayersOfAClassShareOneChannelUnderAudio) {
    Save_Storehold::Save_parameter(Type_parameter_value_float::Sound_effect, 0.5f);
    Scene_object& audio = world.object("Audio");
    Sound_control& first = player("First", Type_sound::Effect, Type_gameObject::Destroy);
    first.object().set_active(true);
    // Asserted rather than expected, since child(0) below needs the channel that the first player
    // makes.
    ASSERT_EQ(audio.transform().child_count(), 1u);
    Scene_object& channel = audio.transform().child(0)->object();
    EXPECT_EQ(channel.name(), "Effect");
    EXPECT_EQ(first.Audioo.get(), channel.get_component<Audio_source>());
    EXPECT_FLOAT_EQ(first.Default_value, 1) << "a new source's volume";
    EXPECT_FLOAT_EQ(first.Audioo->volume(), 0.5f);

    // Later players scale the channel's own volume, not what the first left on it, so the
    // loudness does not fall with the number of players.
    for (const char* name : {"Second", "Third"}) {
        Sound_control& later = player(name, Type_sound::Effect, Type_gameObject::Destroy);
        later.object().set_active(true);
        EXPECT_EQ(later.Audioo.get(), first.Audioo.get());
        // Taking the channel's current 0.5 as the default would give 0.25 for the second player
        // and 0.125 for the third.
        EXPECT_FLOAT_EQ(later.Default_value, 1) << name;
        EXPECT_FLOAT_EQ(later.Audioo->volume(), 0.5f) << name;
    }
    EXPECT_EQ(audio.transform().child_count(), 1u);
    Sound_control& second = *world.engine().find_object("Second")->get_component<Sound_control>();
    second.Sound_array.push_back({"", level_clip(0.8f), 1});

    Sound_control& music = player("Tune", Type_sound::Music, Type_gameObject::Destroy);
    music.object().set_active(true);
    // Another sound type gets a channel of its own beside the first, named after the type.
    EXPECT_EQ(&music.Audioo->object(), &audio.transform().find("Music")->object());

    // A sound on the shared channel outlives the object that started it.
    second.Sound_PlayOneShot(0);
    world.engine().destroy(second.object());
    // A frame passes between the destruction and the sampling, so the 0.8 × 0.5 = 0.4 is heard
    // with the player already gone.
    world.step_frames(1);
    EXPECT_NEAR(next_level(), 0.8f * 0.5f, 1e-6f);
}

TEST_F(Sound_players, TheDisableSoundPlaysOnTheSharedChannelWhenThePlayerGoes) {
    world.object("Audio");
    Sound_control& s = player("Door", Type_sound::Effect, Type_gameObject::Destroy);
    s.Sound_disable = level_clip(0.3f);
    s.object().set_active(true);
    // Silence first shows that the level heard later comes from the disable sound and not from
    // waking.
    EXPECT_FLOAT_EQ(next_level(), 0);
    // No setting was saved, so the factor is 1 and the clip's 0.3 arrives unscaled. The clip lasts
    // a second, well beyond the frames stepped here.
    world.engine().destroy(s.object());
    world.step_frames(1);
    EXPECT_NEAR(next_level(), 0.3f, 1e-6f);
}

TEST_F(Sound_players, WithoutASourceAPlayerIsSilent) {
    struct Case {
        const char* what;
        bool audio_object;
        bool child_without_source;
    };
    // The second case has a child with the channel's name but no source: the player must accept
    // that it has none rather than add one.
    for (Case c :
         {Case{"no Audio object", false, false}, Case{"a channel without a source", true, true}}) {
        SCOPED_TRACE(c.what);
        // Each case gets its own world. While `w` lives its settings store is the current one, and
        // its destructor puts the fixture's store back.
        Test_world w;
        auto& m = w.engine().subsystem<Mixer>();
        m.set_capture(true);
        if (c.audio_object) {
            auto& audio = w.object("Audio");
            if (c.child_without_source) w.engine().create_child(audio, "Effect");
        }
        auto& o = w.inactive_object("Player");
        auto& s = o.add_component<Sound_control>();
        s.Type = Type_sound::Effect;
        s.Sound_enable = level_clip(0.5f);
        s.Sound_array.push_back({"", level_clip(0.5f), 1});
        o.set_active(true);
        EXPECT_FALSE(s.Audioo);
        // With `Audioo` empty, each of these calls has to return without touching a source.
        s.Sound_PlayOneShot(0);
        s.Sound_play_Loop(0);
        s.Preparation_sound();
        w.step_frames(2);
        std::vector<float> out = m.take_output();
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v == 0; }));
    }
}

TEST_F(Sound_players, PlayersFollowTheSlidersWhileEnabledAndTheResetBringsBackTheirVolume) {
    Settings_panel panel(world);
    panel.start();
    Sound_control& effect =
        player("Effect_player", Type_sound::Effect, Type_gameObject::No_destroy, 0.8f);
    Sound_control& music =
        player("Music_player", Type_sound::Music, Type_gameObject::No_destroy, 0.6f);
    effect.object().set_active(true);
    music.object().set_active(true);
    EXPECT_FLOAT_EQ(effect.Audioo->volume(), 0.8f) << "first launch: the factor is 1";

    panel.effects->set_value(0.5f);
    panel.music->set_value(0.25f);
    EXPECT_FLOAT_EQ(effect.Audioo->volume(), 0.4f);
    EXPECT_FLOAT_EQ(music.Audioo->volume(), 0.15f) << "each follows its own class";

    // The count is taken while disabled, so an enable followed by a disable must come back to it;
    // a subscription left behind would make it grow.
    effect.set_enabled(false);
    const size_t listeners = panel.menu->Effect_sound_d.size();
    effect.set_enabled(true);
    effect.set_enabled(false);
    EXPECT_EQ(panel.menu->Effect_sound_d.size(), listeners) << "one subscription per enable";
    // The volume stays at the 0.8 × 0.5 set before disabling, although the new setting is saved.
    panel.effects->set_value(0.1f);
    EXPECT_FLOAT_EQ(effect.Audioo->volume(), 0.4f) << "disabled: no longer following";
    // Enabling reads the saved setting again: 0.8 × 0.1 = 0.08, with no slider movement needed.
    effect.set_enabled(true);
    EXPECT_FLOAT_EQ(effect.Audioo->volume(), 0.08f) << "re-enabled at the saved setting, 0.1";
    panel.effects->set_value(0.25f);
    EXPECT_FLOAT_EQ(effect.Audioo->volume(), 0.2f) << "following again";

    // The reset returns both factors to 1, so each player is back at its own volume: effects rise
    // from 0.2 to 0.8 and music from 0.15 to 0.6.
    panel.menu->Reset_setting();
    EXPECT_FLOAT_EQ(effect.Audioo->volume(), 0.8f);
    EXPECT_FLOAT_EQ(music.Audioo->volume(), 0.6f);
}

TEST_F(Sound_players, WidgetSoundsFollowThePointerAndALoopedOneKeepsPlaying) {
    world.engine().subsystem<Screen>().set_size(800, 600);
    auto& canvas = world.object("Canvas");
    canvas.add_component<Canvas>();
    auto& button = world.engine().create_child(canvas, "Button");
    // Deactivated until its clips and flags are set, since create_child() is not given an inactive
    // object to start from.
    button.set_active(false);
    auto& rect = button.add_component<Rect_transform>();
    rect.set_size_delta({100, 40});
    // The middle of the 800 × 600 screen, where the scripted pointer goes; (20, 20) further down
    // is well outside the button.
    rect.set_position({400, 300, 0});
    button.add_component<Ui_image>();
    auto& s = button.add_component<Sound_control>();
    s.Type = Type_sound::Effect;
    s.Type_gameObject_enum = Type_gameObject::No_destroy;
    // The three clips differ in level, so a sample tells which one sounds, and all are far shorter
    // than the second waited below.
    s.Sound_OnPointerEnter = level_clip(0.1f, 0.1f);
    s.Sound_OnPointerDown = level_clip(0.2f, 0.01f);
    s.Sound_OnPointerUp = level_clip(0.4f, 0.05f);
    s.Sound_OnPointerUp_bool = true;
    button.set_active(true);
    Audio_source& source = *s.Audioo;

    // Script frames are absolute, so they are counted from the current one: the first step reaches
    // the move at now + 1, and three more carry the click at now + 3 through its release.
    long long now = world.engine().time().frame;
    world.engine().subsystem<Input>().set_script(
        Input_script().pointer_move(now + 1, {400, 300}).click(now + 3, {400, 300}));
    world.step_frames(1);
    EXPECT_TRUE(source.is_playing()) << "the enter sound";
    world.step_frames(3);
    EXPECT_TRUE(source.loop());
    EXPECT_EQ(source.clip(), s.Sound_OnPointerUp) << "the looped release sound is the clip";
    // A second is twenty times the release clip's length, so only looping can keep it audible.
    world.step_seconds(1);
    EXPECT_NEAR(next_level(), 0.4f, 1e-6f) << "still looping long after its 0.05 s";
    world.engine().subsystem<Input>().set_script(
        Input_script().pointer_move(world.engine().time().frame + 1, {20, 20}));
    world.step_frames(2);
    EXPECT_NEAR(next_level(), 0.4f, 1e-6f) << "the pointer leaving plays nothing and stops nothing";
}

TEST_F(Sound_players, AClickOnAWorldObjectPlaysItsClickSound) {
    world.engine().subsystem<Screen>().set_size(800, 600);
    world.object("Camera").add_component<Camera>();
    // The crate lies on the z axis ahead of the camera, which keeps its default placement, so a
    // click at the middle of the screen, (400, 300), hits it.
    auto& crate = test_support::static_box(world, "Crate", {0, 0, 10}, {2, 2, 2});
    crate.set_active(false);
    auto& s = crate.add_component<Sound_control>();
    s.Type = Type_sound::Effect;
    s.Type_gameObject_enum = Type_gameObject::No_destroy;
    s.Sound_click = level_clip(0.3f);
    crate.set_active(true);
    // One frame without input shows that waking alone plays nothing.
    world.step_frames(1);
    EXPECT_FALSE(s.Audioo->is_playing());
    long long now = world.engine().time().frame;
    world.engine().subsystem<Input>().set_script(Input_script().click(now + 1, {400, 300}));
    world.step_frames(1);
    EXPECT_NEAR(next_level(), 0.3f, 1e-6f);
}

}  // namespace

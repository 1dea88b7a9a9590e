/*
 * Steps a damage flash frame by frame and compares the colour of each listed renderer with the
 * blend expected between its own colour and the damage colour. Waking the body records the own
 * colours, Activation() starts a routine, and each wait that runs out moves the blend up or down
 * by the smoothness. Tests therefore set fields first, call start(), then Activation(), and count
 * frames from there. A renderer that shares the material but is not listed is checked along the
 * way to show that the flash stays off the shared asset.
 */
#include <gtest/gtest.h>

#include <vector>

#include "characters/blinking_effect.h"
#include "platform/render/material.h"
#include "support/test_world.h"

using namespace platform;
using test_support::Test_world;

namespace {

constexpr Color k_skin{0.2f, 0.6f, 0.4f, 1};
constexpr Color k_shirt{0.1f, 0.3f, 0.9f, 0.5f};
constexpr Color k_blue{0, 0, 1, 1};
constexpr Color k_red{1, 0, 0, 1};

// Blends are built up by repeated float additions, so channels are compared with a tolerance.
// Tests that need the own colour restored exactly use EXPECT_EQ instead.
void expect_color_near(Color actual, Color expected, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

// A body of two flashing parts sharing the "Skin" asset with a bystander that is not listed;
// the torso has its own shirt colour.
class Blinking : public ::testing::Test {
  protected:
    void SetUp() override {
        auto skin = world.engine().subsystem<Material_library>().add("Skin", "Standard", k_skin);
        head = &world.object("Head").add_component<Renderer>(Mesh::sphere(), skin);
        torso = &world.object("Torso").add_component<Renderer>(Mesh::capsule(), skin);
        // Torso and bystander come from the same material, so this also relies on a renderer's
        // colour being its own: the bystander has to stay k_skin.
        torso->set_color(k_shirt);
        bystander = &world.object("Bystander").add_component<Renderer>(Mesh::cube(), skin);
        // Left inactive so that each test can adjust the effect before start() wakes it and the
        // colours are recorded.
        auto& o = world.inactive_object("Body");
        blink = &o.add_component<Blinking_effect>();
        blink->Material_body_array = {head, torso};
    }
    // Wakes the body and lets it start (the own colours are recorded then).
    void start() {
        blink->object().set_active(true);
        world.step_frames(1);
    }
    // The blend starts from each part's own colour, so two parts differ at the same moment. Half
    // way to the default red, the shirt's red, green and blue are 0.55, 0.15 and 0.45.
    Color flash_of(Color own, float blend) const { return lerp(own, blink->Color_damage, blend); }
    void expect_blend(float blend, const char* what) const {
        expect_color_near(head->color(), flash_of(k_skin, blend), what);
        expect_color_near(torso->color(), flash_of(k_shirt, blend), what);
        EXPECT_EQ(bystander->color(), k_skin)
            << what << ": a renderer sharing the asset never flashes";
    }

    Test_world world;
    Renderer* head = nullptr;
    Renderer* torso = nullptr;
    Renderer* bystander = nullptr;
    Blinking_effect* blink = nullptr;
};

TEST_F(Blinking, ConstructionDefaultsAndRecordedOwnColours) {
    Blinking_effect fresh;
    EXPECT_TRUE(fresh.Material_body_array.empty());
    EXPECT_EQ(fresh.Color_damage, k_red);
    EXPECT_EQ(fresh.Number_repetitions, 2);
    EXPECT_EQ(fresh.Speed_effect_damage, 0.01f);
    EXPECT_EQ(fresh.Smoothness, 0.25f);
    EXPECT_TRUE(fresh.Default_color_body_array.empty());
    EXPECT_FALSE(fresh.Damage_effect_coroutine);

    start();
    EXPECT_EQ(blink->Default_color_body_array, (std::vector<Color>{k_skin, k_shirt}));

    auto& empty = world.object("Empty").add_component<Blinking_effect>();
    world.step_frames(1);
    EXPECT_TRUE(empty.Default_color_body_array.empty());
    empty.Activation();
    EXPECT_FALSE(empty.Damage_effect_coroutine) << "an empty list starts no flash";
    EXPECT_EQ(world.engine().scheduler().running_routines(), 0u);
}

// The frame count follows from the wait: at 60 frames a second a frame lasts about 0.0167 s, so a
// wait of 0.01 s takes one frame and 0.05 s takes three. A wait of 0 still takes one frame.
struct Flash_case {
    const char* name;
    float smoothness;
    int repetitions;
    float wait;
    int frames_per_step;        // at 60 frames a second
    std::vector<float> blends;  // after each step, before limiting to 0..1
};

class Flash : public Blinking, public ::testing::WithParamInterface<Flash_case> {};

TEST_P(Flash, StepsThroughTheBlendsAndEndsOnTheOwnColour) {
    const auto& c = GetParam();
    blink->Smoothness = c.smoothness;
    blink->Number_repetitions = c.repetitions;
    blink->Speed_effect_damage = c.wait;
    start();
    blink->Activation();
    expect_blend(0, "no change before the first wait");
    float shown = 0;
    for (size_t step = 0; step < c.blends.size(); ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        // Starts at 1 because the last frame of a step is the one that changes the colour. With
        // one frame per step there is nothing in between to check.
        for (int f = 1; f < c.frames_per_step; ++f) {
            world.step_frames(1);
            expect_blend(shown, "between steps");
        }
        world.step_frames(1);
        // The raw blend may pass 1, but the colour shown stops at the damage colour: 1.2 is
        // checked as 1.
        shown = std::clamp(c.blends[step], 0.0f, 1.0f);
        expect_blend(shown, "at the step");
    }
    EXPECT_FALSE(blink->routine_running(blink->Damage_effect_coroutine)) << "the routine has ended";
    world.step_frames(10);
    // The ups and downs of the blend can leave a rounding remainder, so an exact match means the
    // recorded colour itself is what remains.
    EXPECT_EQ(head->color(), k_skin) << "exactly the own colour";
    EXPECT_EQ(torso->color(), k_shirt);
}

// One repetition rises to 1 and falls back to 0, eight steps at 0.25. The default of two
// repetitions makes sixteen steps, which twice() builds.
const std::vector<float> k_quarters{0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0};
// With steps of 0.3 the rise ends only once it has reached or passed 1, at 1.2. The fall counts
// down from that unlimited value, so the next blend is 0.9 and not 0.7.
const std::vector<float> k_tenths3{0.3f, 0.6f, 0.9f, 1.2f, 0.9f, 0.6f, 0.3f, 0};
std::vector<float> twice(const std::vector<float>& v) {
    std::vector<float> out = v;
    out.insert(out.end(), v.begin(), v.end());
    return out;
}

// The case names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores. Full_steps needs just two steps per repetition, 1 and then 0, so three repetitions
// take six.
INSTANTIATE_TEST_SUITE_P(
    Blinking_effect, Flash,
    ::testing::Values(Flash_case{"Defaults", 0.25f, 2, 0.01f, 1, twice(k_quarters)},
                      Flash_case{"Smoothness_0_3", 0.3f, 2, 0.01f, 1, twice(k_tenths3)},
                      Flash_case{"No_wait_is_one_frame", 0.5f, 1, 0, 1, {0.5f, 1, 0.5f, 0}},
                      Flash_case{"Wait_of_three_frames", 0.25f, 1, 0.05f, 3, k_quarters},
                      Flash_case{"Full_steps", 1, 3, 0.01f, 1, {1, 0, 1, 0, 1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// With a smoothness of 0 the blend stays at 0 and never reaches the end of the rise, so the
// routine runs on and writes the own colour at every step. Only another Activation() ends it.
TEST_F(Blinking, ZeroSmoothnessKeepsWritingTheOwnColourUntilTheNextHit) {
    blink->Smoothness = 0;
    start();
    blink->Activation();
    Routine_handle first = blink->Damage_effect_coroutine;
    head->material().set_color(k_blue);  // a step would put the recorded own colour back
    world.step_frames(2);
    EXPECT_EQ(head->color(), k_skin);
    world.step_frames(60);
    EXPECT_EQ(head->color(), k_skin);
    EXPECT_TRUE(blink->routine_running(first)) << "it never leaves its rise";

    blink->Smoothness = 0.5f;
    blink->Activation();
    EXPECT_FALSE(blink->routine_running(first));
    // At 0.5 a step, two frames bring the new flash to its peak.
    world.step_frames(2);
    expect_blend(1, "the next hit flashes");
}

TEST_F(Blinking, SecondHitMidFlashRestartsFromTheOwnColour) {
    start();
    blink->Activation();
    world.step_frames(3);
    expect_blend(0.75f, "three steps in");
    Routine_handle first = blink->Damage_effect_coroutine;
    blink->Activation();
    EXPECT_NE(blink->Damage_effect_coroutine, first);
    EXPECT_FALSE(blink->routine_running(first));
    // Activation() stops the old routine without resetting the colour, and the new one writes
    // nothing until its first wait is over.
    expect_blend(0.75f, "the old routine stopped where it stood");
    world.step_frames(1);
    // The new blend counts from 0 and not from the 0.75 on screen, hence 0.25. This frame and the
    // 15 below make up the full sixteen steps.
    expect_blend(0.25f, "jumps back toward the own colour");
    world.step_frames(15);
    expect_blend(0, "a full new flash of sixteen steps");
    EXPECT_FALSE(blink->routine_running(blink->Damage_effect_coroutine));
    world.step_frames(1);
    EXPECT_EQ(head->color(), k_skin);
}

TEST_F(Blinking, NoRepetitionsEndAtOnceWithoutAColourStep) {
    blink->Number_repetitions = 0;
    start();
    // Blue is not the recorded colour, so any write by the routine, even at blend 0, would show up
    // here.
    head->material().set_color(k_blue);
    blink->Activation();
    EXPECT_FALSE(blink->routine_running(blink->Damage_effect_coroutine));
    world.step_frames(5);
    EXPECT_EQ(head->color(), k_blue);

    blink->Number_repetitions = -3;
    blink->Activation();
    world.step_frames(5);
    EXPECT_EQ(head->color(), k_blue);
}

TEST_F(Blinking, OwnColoursAreTakenOnceAtStart) {
    blink->Number_repetitions = 1;
    start();
    head->material().set_color(k_blue);
    blink->Activation();
    // Eight frames are one whole repetition at the default 0.25. Had the hit recorded the colours
    // again, the head would end blue.
    world.step_frames(8);
    EXPECT_EQ(head->color(), k_skin) << "returns to the colour recorded at start";
}

TEST_F(Blinking, AbsentOrUnrecordedRenderersAreSkipped) {
    start();
    auto& late = world.object("Late").add_component<Renderer>(Mesh::cube());
    late.set_color(k_blue);
    // Colours and renderers are paired by index. This entry is the third, while only two colours
    // were recorded at start.
    blink->Material_body_array.push_back(&late);  // listed after the colours were recorded
    world.engine().destroy(torso->object());
    world.step_frames(1);
    // The destroyed torso leaves an absent entry in its slot rather than shortening the list, so
    // the remaining indices still match their colours.
    ASSERT_FALSE(blink->Material_body_array[1]);

    blink->Activation();
    // Four steps of 0.25 reach the peak, and the twelve further down complete the sixteen of the
    // default flash.
    world.step_frames(4);
    expect_color_near(head->color(), flash_of(k_skin, 1), "the present part flashes");
    EXPECT_EQ(late.color(), k_blue) << "no own colour to blend from";
    world.step_frames(12);
    EXPECT_EQ(head->color(), k_skin);
}

TEST_F(Blinking, StandsStillWhileTimeIsStopped) {
    start();
    blink->Activation();
    world.step_frames(2);
    // The wait is counted in scaled time, so at scale 0 frames still pass but the wait never ends.
    // The routine keeps its blend of 0.5 and takes its next step to 0.75 once time runs again.
    world.engine().time().time_scale = 0;
    world.step_frames(30);
    expect_blend(0.5f, "time scale 0");
    world.engine().time().time_scale = 1;
    world.step_frames(1);
    expect_blend(0.75f, "goes on where it stood");
}

}  // namespace

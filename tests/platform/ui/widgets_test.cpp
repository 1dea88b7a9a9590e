/*
 * Checks sliders, toggles and dropdowns from both sides: values set by code or by scripted
 * pointers, and the change events that follow. A recorder component listens to the widgets and
 * keeps the values by kind, so a test can tell both what was raised and how often, and a silent
 * change shows as no new entry. The last tests have the scene loader connect the same recorder by
 * name from scene text, which needs its methods in the type registry.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "platform/scene/scene_loader.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/ui_types.h"
#include "support/asset_folder.h"
#include "support/test_world.h"

using namespace platform;
using test_support::Asset_folder;
using test_support::Test_world;

namespace {

// Notes what the widgets' change events hand it, and constants given by scene data.
class Change_recorder : public Behaviour {
  public:
    std::vector<float> floats;
    std::vector<bool> bools;
    std::vector<int> ints;
    void on_float(float v) { floats.push_back(v); }
    void on_bool(bool v) { bools.push_back(v); }
    void on_int(int v) { ints.push_back(v); }
    // Has no value to record, so it leaves -100, which no widget here sends, to show that it ran.
    void on_nothing() { ints.push_back(-100); }
};

class Widgets : public ::testing::Test {
  protected:
    void SetUp() override {
        world.engine().subsystem<Screen>().set_size(800, 600);
        canvas = &world.object("Canvas");
        canvas->add_component<Canvas>();
        recorder = &world.object("Recorder").add_component<Change_recorder>();
    }
    // A w × h image centred at (x, y) on the screen.
    Scene_object& element(Scene_object& parent, const char* name, float x, float y, float w,
                         float h) {
        auto& o = world.engine().create_child(parent, name);
        auto& r = o.add_component<Rect_transform>();
        r.set_size_delta({w, h});
        r.set_position({x, y, 0});
        o.add_component<Ui_image>();
        return o;
    }
    // Shifts the script by the frames already played, so tests can number every script from 1.
    // After 4 frames an entry for frame 1 is set for frame 5; unshifted, it would name a frame
    // already past.
    void run(Input_script script, int frames) {
        long long now = world.engine().time().frame;
        Input_script shifted;
        for (auto& e : script.entries()) shifted.add(now + e.frame, e.event);
        world.engine().subsystem<Input>().set_script(std::move(shifted));
        world.step_frames(frames);
    }

    Test_world world;
    Scene_object* canvas = nullptr;
    Change_recorder* recorder = nullptr;
};

TEST_F(Widgets, SliderValuesAreHeldInRangeAndEveryChangeIsRaisedOnce) {
    auto& slider = element(*canvas, "Slider", 400, 300, 200, 20).add_component<Slider>();
    slider.on_value_changed.add_listener(recorder, &Change_recorder::on_float);
    struct Case {
        const char* what;
        float set;
        float shown;
        std::vector<float> raised;
    };
    // The rows share one slider and depend on their order: the second repeats the first one's
    // value, and the fourth falls from the 1 that the third left. The range is 0 to 1, so 7 is
    // held at 1 and -3 at 0.
    const Case cases[] = {
        {"inside the range", 0.25f, 0.25f, {0.25f}},
        {"the same again raises nothing", 0.25f, 0.25f, {}},
        {"above the highest", 7, 1, {1}},
        {"below the lowest", -3, 0, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder->floats.clear();
        slider.set_value(c.set);
        EXPECT_FLOAT_EQ(slider.value(), c.shown);
        EXPECT_EQ(recorder->floats, c.raised);
    }
    recorder->floats.clear();
    slider.set_value_without_notify(0.5f);
    EXPECT_TRUE(recorder->floats.empty());
    // The new maximum alone leaves 0.5 as it is and raises nothing; the switch to whole numbers
    // then gives 1 and raises it.
    slider.set_max_value(10);
    slider.set_whole_numbers(true);
    EXPECT_FLOAT_EQ(slider.value(), 1) << "0.5 rounds to a whole number";
    // 0 is the only whole number from 0 to 0.5, so the value drops and is raised again even though
    // set_value was not called.
    slider.set_max_value(0.5f);
    EXPECT_FLOAT_EQ(slider.value(), 0) << "the nearest whole number inside the new range";
    EXPECT_EQ(recorder->floats, (std::vector<float>{1, 0}));
}

TEST_F(Widgets, SliderFollowsThePointerAndShowsItsValue) {
    auto& o = element(*canvas, "Slider", 400, 300, 200, 20);
    auto& slider = o.add_component<Slider>();
    auto& fill = element(o, "Fill", 400, 300, 200, 20);
    fill.get_component<Ui_image>()->image_type = Image_type::filled;
    slider.fill_image.reset(fill.get_component<Ui_image>());
    slider.on_value_changed.add_listener(recorder, &Change_recorder::on_float);

    // Pressed a quarter of the way along, dragged past the end, then back to the middle.
    run(Input_script()
            .pointer_down(1, {350, 300})
            .pointer_move(2, {700, 310})
            .pointer_move(3, {400, 290})
            .pointer_up(4, {400, 290}),
        4);
    // The track runs from x 300 to 500: 350 is 0.25, 700 is past the end and held at 1, and 400 is
    // 0.5. The release at 400 changes nothing, so there is no fourth entry.
    EXPECT_EQ(recorder->floats, (std::vector<float>{0.25f, 1, 0.5f}));
    EXPECT_FLOAT_EQ(fill.get_component<Ui_image>()->fill_amount(), 0.5f);

    slider.interactable = false;
    run(Input_script().click(1, {310, 300}), 2);
    EXPECT_FLOAT_EQ(slider.value(), 0.5f) << "not interactable";

    slider.interactable = true;
    slider.direction = Slider_direction::right_to_left;
    // 310 lies 0.05 along from the left, which the reversed direction turns into 1 - 0.05 = 0.95.
    run(Input_script().click(1, {310, 300}), 2);
    EXPECT_NEAR(slider.value(), 0.95f, 1e-5f) << "reversed: the highest value at the left";
}

TEST_F(Widgets, ToggleClicksFlipItAndItsCheckMarkFollows) {
    auto& o = element(*canvas, "Toggle", 400, 300, 40, 40);
    auto& toggle = o.add_component<Toggle>();
    auto& mark = element(o, "Checkmark", 400, 300, 30, 30);
    toggle.graphic.reset(mark.get_component<Ui_image>());
    toggle.on_value_changed.add_listener(recorder, &Change_recorder::on_bool);
    EXPECT_TRUE(toggle.is_on()) << "on at construction";

    // The mark lies over this point as a child of the toggle, so the click bubbles from it to the
    // toggle.
    run(Input_script().click(1, {400, 300}), 2);
    EXPECT_FALSE(toggle.is_on());
    EXPECT_FALSE(mark.get_component<Ui_image>()->enabled());
    run(Input_script().click(1, {400, 300}), 2);
    EXPECT_TRUE(toggle.is_on()) << "the background still takes the click while the mark is off";
    // Already on, so this raises nothing, and the next call changes the value silently; the
    // recorder keeps only the two clicks.
    toggle.set_is_on(true);
    toggle.set_is_on_without_notify(false);
    EXPECT_EQ(recorder->bools, (std::vector<bool>{false, true}));
}

TEST_F(Widgets, DropdownOpensItsListAndARowChoosesTheOption) {
    auto& o = element(*canvas, "Dropdown", 400, 300, 160, 30);
    auto& dropdown = o.add_component<Dropdown>();
    auto& caption = world.engine().create_child(o, "Label").add_component<Ui_text>();
    dropdown.caption_text.reset(&caption);
    // Filling the list also refreshes the caption, which shows option 0 until something is chosen.
    dropdown.set_options({"Ru", "Eng", "Jap", "Ukr"});
    dropdown.on_value_changed.add_listener(recorder, &Change_recorder::on_int);
    EXPECT_EQ(caption.text, "Ru");

    run(Input_script().click(1, {400, 300}), 2);
    ASSERT_TRUE(dropdown.is_expanded());
    // Rows of 30 hang below the dropdown's bottom edge (y 285): row 2 is centred at y 210.
    run(Input_script().click(1, {400, 210}), 2);
    EXPECT_FALSE(dropdown.is_expanded());
    EXPECT_EQ(dropdown.value(), 2);
    EXPECT_EQ(caption.text, "Jap");
    world.step_frames(1);
    EXPECT_EQ(world.engine().find_object("Dropdown_list"), nullptr) << "the rows are gone";

    // Opened again and closed by a click beside the list: nothing is chosen.
    run(Input_script().click(1, {400, 300}).click(3, {50, 50}), 4);
    EXPECT_FALSE(dropdown.is_expanded());
    // Opening, and closing without a choice, raise nothing: the one entry is from the first
    // choice.
    EXPECT_EQ(recorder->ints, (std::vector<int>{2}));
}

TEST_F(Widgets, DropdownIndexIsHeldWithinItsOptions) {
    auto& dropdown = element(*canvas, "Dropdown", 400, 300, 160, 30).add_component<Dropdown>();
    dropdown.on_value_changed.add_listener(recorder, &Change_recorder::on_int);
    dropdown.set_value(3);
    EXPECT_EQ(dropdown.value(), 0) << "no options: nothing changes";
    dropdown.set_options({"a", "b", "c"});
    // With 3 options 7 is held at index 2 and -1 at 0, each raised once; the set_value(2) between
    // them finds the index there already and is silent.
    dropdown.set_value(7);
    dropdown.set_value(2);
    dropdown.set_value(-1);
    EXPECT_EQ(recorder->ints, (std::vector<int>{2, 0}));
    dropdown.set_value(2);
    dropdown.set_options({"only"});
    EXPECT_EQ(dropdown.value(), 0) << "fewer options pull the index in without an event";
    EXPECT_EQ(recorder->ints, (std::vector<int>{2, 0, 2}));
}

// --- Change events in scene data --------------------------------------------------------

const Type_registry& widget_registry() {
    // Built on the first call and shared by the later ones. The platform's types and the recorder
    // are both registered because the scene texts use both, and the recorder's methods need names
    // here for the text's method entries to find them.
    static const Type_registry& r = *[] {
        auto* reg = new Type_registry;  // never destroyed, as the game's
        register_platform_types(*reg);
        reg->add<Change_recorder>("Change_recorder")
            .method("on_float", &Change_recorder::on_float)
            .method("on_bool", &Change_recorder::on_bool)
            .method("on_int", &Change_recorder::on_int)
            .method("on_nothing", &Change_recorder::on_nothing);
        return reg;
    }();
    return r;
}

TEST(Widget_events, ListenersWithoutAnArgumentGetTheNewValue) {
    Test_world world;
    Asset_folder assets;
    Scene_loader loader(widget_registry(), assets.paths());
    // The slider has two listeners: on_float takes the value, on_int is given the constant 5. The
    // dropdown's on_int takes the index and on_nothing takes no argument. Listeners run in the
    // order listed, which the expected lists below depend on.
    auto read = loader.read_scene_text(R"({ "name": "S", "objects": [
        { "name": "R", "components": [ { "type": "Change_recorder" } ] },
        { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
          { "name": "Volume", "components": [ { "type": "Slider", "value": 0.3,
              "on_value_changed": [ { "object": "R", "component": "Change_recorder", "method": "on_float" },
                                    { "object": "R", "component": "Change_recorder", "method": "on_int", "argument": 5 } ] } ] },
          { "name": "Language", "components": [ { "type": "Dropdown", "options": ["a", "b"], "value": 1,
              "on_value_changed": [ { "object": "R", "component": "Change_recorder", "method": "on_int" },
                                    { "object": "R", "component": "Change_recorder", "method": "on_nothing" } ] } ] },
          { "name": "Alert", "components": [ { "type": "Toggle", "is_on": false,
              "on_value_changed": [ { "object": "R", "component": "Change_recorder", "method": "on_bool" } ] } ] } ] } ] })",
                                       "S.json");
    // Stops the test on a failed load, since the next line dereferences the scene.
    ASSERT_TRUE(read.ok()) << to_string(read.errors);
    loader.build(world.engine(), *read.scene);
    auto* r = world.engine().find_object("R")->get_component<Change_recorder>();
    auto* slider = world.engine().find_object("Volume")->get_component<Slider>();
    auto* dropdown = world.engine().find_object("Language")->get_component<Dropdown>();
    auto* toggle = world.engine().find_object("Alert")->get_component<Toggle>();
    EXPECT_FLOAT_EQ(slider->value(), 0.3f);
    EXPECT_EQ(dropdown->value(), 1);
    EXPECT_FALSE(toggle->is_on());
    EXPECT_TRUE(r->floats.empty() && r->ints.empty() && r->bools.empty())
        << "the scene's own values are no changes";

    slider->set_value(0.75f);
    // The scene loaded index 1, so 0 is a change and is raised.
    dropdown->set_value(0);
    toggle->set_is_on(true);
    EXPECT_EQ(r->floats, (std::vector<float>{0.75f}));
    // 5 comes from the slider's constant, 0 from the dropdown's new index and -100 from the method
    // without arguments.
    EXPECT_EQ(r->ints, (std::vector<int>{5, 0, -100}))
        << "a constant argument wins over the value; a method without arguments still runs";
    EXPECT_EQ(r->bools, (std::vector<bool>{true}));
}

TEST(Widget_events, AMethodTakingAnotherKindIsALoadError) {
    Asset_folder assets;
    Scene_loader loader(widget_registry(), assets.paths());
    // A toggle's event carries a bool, on_float takes a number and no constant is given, so the
    // entry cannot be connected. The failure comes from reading the text, before any object is
    // built.
    auto read = loader.read_scene_text(R"({ "name": "S", "objects": [
        { "name": "R", "components": [ { "type": "Change_recorder" } ] },
        { "name": "Alert", "components": [ { "type": "Toggle",
            "on_value_changed": [ { "object": "R", "component": "Change_recorder", "method": "on_float" } ] } ] } ] })",
                                       "S.json");
    ASSERT_FALSE(read.ok());
    // The message has to name the entry by its place in the list, counted from 0, as well as say
    // what the method accepts.
    EXPECT_NE(to_string(read.errors).find("on_value_changed[0]"), std::string::npos)
        << to_string(read.errors);
    EXPECT_NE(to_string(read.errors).find("takes a number"), std::string::npos);
}

}  // namespace

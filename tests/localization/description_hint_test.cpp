/*
 * Checks the hints that appear while the pointer is over an element. The first test takes the
 * choice of box alone, from the signs of x and y; the rest drive it through a canvas. The Hints
 * fixture writes a language file, points the scene manager at it and builds a container with four
 * inactive boxes. Tests then add elements, run a frame so that they find the container, and move a
 * scripted pointer. Showing a box activates it with the words the element names.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/game_types.h"
#include "localization/description_hint.h"
#include "localization/lang_manager.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "support/asset_folder.h"
#include "support/test_world.h"

using namespace platform;
using test_support::Asset_folder;
using test_support::Test_world;

namespace {

TEST(Hint_quadrants, TheAnchorsSignsPickTheBox) {
    struct Case {
        Vec3 local;
        const char* box;
    };
    // Left is negative x and down is negative y; z plays no part, as the row with 5 shows. A zero
    // on either axis belongs to no side and gives null.
    const Case cases[] = {
        {{-120, 40, 0}, "Hint_up_left"},
        {{120, 40, 0}, "Hint_up_right"},
        {{-120, -40, 0}, "Hint_down_left"},
        {{120, -40, 5}, "Hint_down_right"},
        {{0, 40, 0}, nullptr},
        {{-120, 0, 0}, nullptr},
        {{0, 0, 0}, nullptr},
    };
    for (const Case& c : cases) {
        const char* box = Description_hint::Box_name(c.local);
        // A std::string cannot be made from a null pointer, so null is turned into a word that
        // both sides can compare.
        EXPECT_EQ(box ? std::string(box) : "none", c.box ? c.box : "none")
            << c.local.x << ", " << c.local.y;
    }
}

// A canvas with the hint container (its four boxes inactive, each with a text loader) and
// hinted elements, reading hints from a temporary assets folder.
class Hints : public ::testing::Test {
  protected:
    Hints() {
        assets.write_build({});
        assets.write("StreamingAssets/Languages/Main_menu/Eng.xml",
                     "<Root><Hints Volume=\"Loudness of sounds\" Music=\"Loudness of music\" "
                     "Vibrate=\"Shake the phone\"/></Root>");
        world.engine().subsystem<Scene_manager>().configure(game_registry(), assets.paths());
        world.engine().subsystem<Screen>().set_size(800, 600);
        canvas = &world.object("Canvas");
        canvas->add_component<Canvas>();
        container = &world.engine().create_child(*canvas, "Description_hint");
        for (const char* name :
             {"Hint_up_left", "Hint_up_right", "Hint_down_left", "Hint_down_right"}) {
            auto& box = world.engine().create_child(*container, name);
            // Made inactive before the components are added, so the text loader reads nothing
            // until an element shows the box.
            box.set_active(false);
            box.add_component<Rect_transform>();
            // The box appears at the element under the pointer. A text that caught the pointer
            // could cover the element and make it count as left.
            box.add_component<Ui_text>().raycast_target = false;
            box.add_component<Lang_manager>();
        }
    }
    // A hinted element 80 × 40 at (x, y) from the screen's centre, reading Hints/`text`.
    Description_hint& element(const char* name, float x, float y, const char* text) {
        auto& o = world.engine().create_child(*canvas, name);
        auto& r = o.add_component<Rect_transform>();
        r.set_size_delta({80, 40});
        r.set_anchored_position({x, y});
        o.add_component<Ui_image>();
        auto& h = o.add_component<Description_hint>();
        h.Indificator = "Hints";
        h.Text_name = text;
        return h;
    }
    // Screen positions count from a corner, so on the 800 x 600 screen an element at (-120, 40)
    // from the centre is reached at (280, 340).
    void move_to(Vec2 screen) {
        world.engine().subsystem<Input>().set_script(
            Input_script().pointer_move(world.engine().time().frame + 1, screen));
        world.step_frames(1);
    }
    Scene_object& box(const char* name) { return container->transform().find(name)->object(); }

    Asset_folder assets;
    Test_world world;
    Scene_object* canvas = nullptr;
    Scene_object* container = nullptr;
};

TEST_F(Hints, EnteringShowsTheQuadrantsBoxAtTheAnchorWithTheElementsText) {
    auto& volume = element("Volume", -120, 40, "Volume");
    world.step_frames(1);
    ASSERT_EQ(volume.Obj_description_hint.get(), container);

    move_to({400 - 120, 300 + 40});
    Scene_object& up_left = box("Hint_up_left");
    EXPECT_TRUE(up_left.active_self());
    EXPECT_EQ(up_left.get_component<Ui_text>()->text, "Loudness of sounds");
    const Vec3 at = up_left.transform().position(), anchor = volume.transform().position();
    EXPECT_FLOAT_EQ(at.x, anchor.x);
    EXPECT_FLOAT_EQ(at.y, anchor.y);
    EXPECT_FLOAT_EQ(at.z, anchor.z);
    for (const char* other : {"Hint_up_right", "Hint_down_left", "Hint_down_right"})
        EXPECT_FALSE(box(other).active_self()) << other;

    move_to({10, 10});
    EXPECT_FALSE(up_left.active_self()) << "leaving hides it";
}

TEST_F(Hints, TheNextElementOfTheQuadrantShowsTheBoxAgainWithItsOwnText) {
    element("Volume", -120, 40, "Volume");
    element("Music", -120, 120, "Music");
    world.step_frames(1);
    move_to({400 - 120, 300 + 40});
    // The elements span y 20 to 60 and 100 to 140, so the pointer leaves one and enters the other
    // in a single frame. Both use the same box, so hiding it for the first must not undo showing
    // it for the second.
    move_to({400 - 120, 300 + 120});
    Scene_object& up_left = box("Hint_up_left");
    EXPECT_TRUE(up_left.active_self());
    EXPECT_EQ(up_left.get_component<Ui_text>()->text, "Loudness of music");
    EXPECT_FLOAT_EQ(up_left.transform().local_position().y, 120);
}

TEST_F(Hints, AnAnchorElsewhereAndAnAnchorOnAnAxis) {
    auto& vibrate = element("Vibrate", -200, -100, "Vibrate");
    auto& anchor = world.engine().create_child(vibrate.object(), "Anchor");
    anchor.transform().set_local_position({30, -10, 0});
    // Without this the element serves as its own anchor, and (-200, -100) would pick the lower
    // left box. The child's (30, -10) picks the lower right.
    vibrate.Position_object.reset(&anchor);
    auto& centred = element("Centred", 0, 200, "Volume");
    world.step_frames(1);

    move_to({400 - 200, 300 - 100});
    EXPECT_TRUE(box("Hint_down_right").active_self()) << "the anchor's own local position counts";
    EXPECT_FLOAT_EQ(box("Hint_down_right").transform().position().x,
                    anchor.transform().position().x);
    move_to({400, 300 + 200});
    EXPECT_FALSE(box("Hint_down_right").active_self());
    for (const char* b : {"Hint_up_left", "Hint_up_right", "Hint_down_left"})
        EXPECT_FALSE(box(b).active_self()) << "x = 0 matches no quadrant";
    EXPECT_FALSE(centred.UI_hint);
    move_to({10, 10});  // leaving an element that showed nothing changes nothing
}

TEST_F(Hints, DisablingAnElementHidesItsBox) {
    auto& volume = element("Volume", 120, 40, "Volume");
    world.step_frames(1);
    move_to({400 + 120, 300 + 40});
    ASSERT_TRUE(box("Hint_up_right").active_self());
    // No frame runs and the pointer has not moved, so the box must be hidden by the disabling
    // itself.
    volume.set_enabled(false);
    EXPECT_FALSE(box("Hint_up_right").active_self());
}

}  // namespace

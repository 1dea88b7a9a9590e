/*
 * Drives mouse presses through a whole world, from scripted input by way of the main camera to a
 * crate in the scene, and counts how often the callback registered with Object_clicks runs. The
 * fixture sets up screen, camera and crate first; the tests then vary where the press lands, the
 * button, the listener's state, or an interface element in the way.
 */
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/object_clicks.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"
#include "support/physics_builders.h"
#include "support/test_world.h"

using namespace platform;
using test_support::Test_world;

namespace {

class Object_click : public ::testing::Test {
  protected:
    void SetUp() override {
        world.engine().subsystem<Screen>().set_size(800, 600);
        auto& cam = world.object("Camera");
        cam.set_tag("MainCamera");
        cam.add_component<Camera>();
        // Placed straight ahead of the camera, so the screen's centre (400, 300) falls on it and a
        // point near the corner such as (20, 20) does not.
        target = &test_support::static_box(world, "Crate", {0, 0, 10}, {2, 2, 2});
        listener = &target->add_component<Behaviour>();
        world.engine().subsystem<Object_clicks>().add(*listener, [this] { ++clicks; });
        world.step_frames(1);
    }
    // Schedules the down for the next frame and the up for the one after, then steps both.
    // Counting from the current frame lets a test call it repeatedly.
    void press(Vec2 at, Pointer_button button = Pointer_button::left) {
        long long next = world.engine().time().frame + 1;
        world.engine().subsystem<Input>().set_script(
            Input_script()
                .add(next, Input_event::of_pointer(Input_event::Type::pointer_down, at,
                                                   k_mouse_pointer_id, button))
                .add(next + 1, Input_event::of_pointer(Input_event::Type::pointer_up, at,
                                                       k_mouse_pointer_id, button)));
        world.step_frames(2);
    }

    Test_world world;
    Scene_object* target = nullptr;
    Behaviour* listener = nullptr;
    int clicks = 0;
};

TEST_F(Object_click, APressOnTheObjectReachesItsListenersOnly) {
    press({400, 300});
    EXPECT_EQ(clicks, 1);
    press({20, 20});
    EXPECT_EQ(clicks, 1) << "beside the object";
    press({400, 300}, Pointer_button::right);
    EXPECT_EQ(clicks, 1) << "only the primary button clicks";
    listener->set_enabled(false);
    press({400, 300});
    EXPECT_EQ(clicks, 1) << "a disabled listener hears nothing";
}

TEST_F(Object_click, AnInterfaceElementInFrontTakesThePress) {
    auto& canvas = world.object("Canvas");
    canvas.add_component<Canvas>();
    auto& panel = world.engine().create_child(canvas, "Panel");
    auto& rect = panel.add_component<Rect_transform>();
    rect.set_size_delta({100, 100});
    rect.set_position({400, 300, 0});
    panel.add_component<Ui_image>();
    press({400, 300});
    EXPECT_EQ(clicks, 0);
    world.engine().subsystem<Object_clicks>().remove(*listener);
    // The panel is hidden as well, so a count of 0 now can only come from the removal and not from
    // the panel.
    panel.set_active(false);
    press({400, 300});
    EXPECT_EQ(clicks, 0) << "removed";
}

}  // namespace

/*
 * Checks how a key-binding row loads, shows, rebinds and stores its key, inside a settings panel
 * and without one. Rows are built under a panel that is still inactive, get their fields set, and
 * start with it in `panel.start()`, so stored bindings are written to the store before that call.
 * A test then opens a wait with `ButtonSetKey()`, plays scripted input over some frames, and
 * compares the caption, the active key, the stored text and what the panel's listener heard.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/ui/ui_text.h"
#include "settings/input_setting.h"
#include "settings_panel.h"
#include "support/test_world.h"

using namespace platform;
using test_support::Panel_listener;
using test_support::Settings_panel;
using test_support::Test_world;

namespace {

class Key_rows : public ::testing::Test {
  protected:
    // A row under the panel, started in the next frame.
    Input_setting& row(const char* key, Key_code default_key) {
        // The panel's object is still inactive at this point, so the fields below are set before
        // the row starts; call this before `panel.start()`.
        auto& o = world.engine().create_child(panel.menu->object(), key);
        auto& r = o.add_component<Input_setting>();
        r.Button_text.reset(&o.add_component<Ui_text>());
        r.Save_key_name = key;
        r.Default_key_code = default_key;
        return r;
    }
    // Runs `script` from the next frame on, for `frames` frames.
    void run(Input_script script, int frames) {
        // A script is played by absolute frame number, so its entries are moved by the current
        // frame: with `now` at 7, an entry for frame 3 plays in frame 10, the third one stepped
        // here. `frames` has to reach the last entry a test wants played.
        long long now = world.engine().time().frame;
        Input_script shifted;
        for (auto& e : script.entries()) shifted.add(now + e.frame, e.event);
        world.engine().subsystem<Input>().set_script(std::move(shifted));
        world.step_frames(frames);
    }
    const std::string& caption(Input_setting& r) { return r.Button_text->text; }

    // Declared before `panel`, because members are built in this order and the panel's constructor
    // uses the world.
    Test_world world;
    Settings_panel panel{world};
};

// What a row whose default is Space shows when it starts, by what the store holds for it.
TEST(Key_row_start, TheStoredBindingOrElseTheDefault) {
    struct Case {
        const char* what;
        const char* stored;  // null: nothing stored
        const char* shown;
        Key_code active;
        const char* stored_after;
        const char* logged;  // null: nothing logged
    };
    const Case cases[] = {
        {"a new row stores its default", nullptr, "Space", Key_code::Space, "Space", nullptr},
        {"a stored binding is shown and active", "LeftShift", "LeftShift", Key_code::LeftShift,
         "LeftShift", nullptr},
        {"a stored text that names no key falls back to the default, left for the player to "
         "replace",
         "Spacebar", "Space", Key_code::Space, "Spacebar",
         "key binding 'Jump_key': stored text 'Spacebar' names no key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh world per case keeps the binding stored by one case from being loaded by the
        // next.
        Test_world world;
        Settings_panel panel{world};
        if (c.stored) world.store().set_string("Jump_key", c.stored);
        // The capture begins before `panel.start()`, since the message about a bad text is logged
        // while the row starts.
        Log_capture log;
        auto& o = world.engine().create_child(panel.menu->object(), "Jump");
        auto& row = o.add_component<Input_setting>();
        row.Button_text.reset(&o.add_component<Ui_text>());
        row.Save_key_name = "Jump_key";
        row.Default_key_code = Key_code::Space;
        panel.start();
        EXPECT_EQ(row.Button_text->text, c.shown);
        EXPECT_EQ(row.Active_key_code, c.active);
        EXPECT_EQ(world.store().get_string("Jump_key"), c.stored_after);
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged));
        } else {
            EXPECT_FALSE(log.contains("key binding")) << "nothing to say";
        }
    }
}

TEST_F(Key_rows, TheNextKeyBecomesTheBindingAndThePanelHearsOfIt) {
    Input_setting& jump = row("Jump_key", Key_code::Space);
    auto& listener = world.object("Listener").add_component<Panel_listener>();
    listener.listen_to(*panel.menu);
    panel.start();
    // Starting the panel raises lists of its own as the controls take their values, so those are
    // dropped before counting.
    listener.heard.clear();

    jump.ButtonSetKey();
    EXPECT_EQ(caption(jump), "???");
    // The handle identifies the running wait; a second wait started by the second click would show
    // as a different handle.
    const Routine_handle wait = jump.Coroutine;
    jump.ButtonSetKey();
    EXPECT_EQ(jump.Coroutine, wait) << "a second click while waiting changes nothing";
    run(Input_script().key_press(3, Key_code::A), 4);
    EXPECT_EQ(caption(jump), "A");
    EXPECT_EQ(jump.Active_key_code, Key_code::A);
    EXPECT_EQ(world.store().get_string("Jump_key"), "A");
    EXPECT_FALSE(jump.Coroutine) << "the wait is over";
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"key"}));

    run(Input_script().key_press(1, Key_code::B), 2);
    EXPECT_EQ(caption(jump), "A") << "no wait, no rebinding";
}

// "F" is stored and the default is Space, so a cancelled wait that fell back to the default
// instead of the binding in force would be seen. G goes down in the same frame as Escape and is
// dropped too: Escape ends the wait for that whole frame.
TEST_F(Key_rows, EscapeCancelsTheWaitAndCanNeverBeBound) {
    world.store().set_string("Fire_key", "F");
    Input_setting& fire = row("Fire_key", Key_code::Space);
    panel.start();
    fire.ButtonSetKey();
    run(Input_script().key_down(2, Key_code::Escape).key_down(2, Key_code::G), 3);
    EXPECT_EQ(caption(fire), "F");
    EXPECT_EQ(fire.Active_key_code, Key_code::F);
    EXPECT_EQ(world.store().get_string("Fire_key"), "F");
    EXPECT_FALSE(fire.Coroutine);
}

TEST_F(Key_rows, AFingerOnTheScreenCancelsTheWaitAsEscapeDoes) {
    world.store().set_string("Fire_key", "F");
    Input_setting& fire = row("Fire_key", Key_code::Space);
    panel.start();
    fire.ButtonSetKey();
    // The finger comes down in frame 3 but two frames are run, which shows the row still waiting;
    // the two frames stepped below play the rest of the same script.
    run(Input_script().pointer_down(3, {50, 50}, 1).pointer_up(4, {50, 50}, 1), 2);
    EXPECT_EQ(caption(fire), "???") << "waiting until the finger comes";
    world.step_frames(2);
    EXPECT_EQ(caption(fire), "F");
    EXPECT_EQ(world.store().get_string("Fire_key"), "F");
    EXPECT_FALSE(fire.Coroutine);
    fire.ButtonSetKey();
    // The click lands on the same point as the touch did, so the kind of pointer decides, not the
    // place.
    run(Input_script().click(2, {50, 50}), 3);
    EXPECT_EQ(caption(fire), "Mouse0") << "the mouse still binds its button";
}

TEST_F(Key_rows, WhatTheWaitTakes) {
    struct Case {
        const char* what;
        Input_script input;
        const char* bound;
        // How often the panel raises its key list: three keys taken in one frame raise it three
        // times, though one binding is left at the end.
        int panel_calls;
    };
    const Case cases[] = {
        {"a mouse click binds the mouse button", Input_script().click(2, {10, 10}), "Mouse0", 1},
        {"of keys in one frame the highest value stays",
         Input_script()
             .key_down(2, Key_code::Z)
             .key_down(2, Key_code::Alpha1)
             .key_down(2, Key_code::UpArrow),
         "UpArrow", 3},
        {"a key that went down in the frame of the click is not taken",
         Input_script().key_down(0, Key_code::Q).key_up(1, Key_code::Q).key_down(3, Key_code::W),
         "W", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Test_world w;
        Settings_panel p(w);
        auto& o = w.engine().create_child(p.menu->object(), "Row");
        auto& r = o.add_component<Input_setting>();
        r.Button_text.reset(&o.add_component<Ui_text>());
        r.Save_key_name = "Row_key";
        auto& listener = w.object("Listener").add_component<Panel_listener>();
        listener.listen_to(*p.menu);
        p.start();
        listener.heard.clear();
        long long now = w.engine().time().frame;
        Input_script shifted;
        // The extra 1 makes script frame 0 the frame stepped before `ButtonSetKey()`. Q at 0 thus
        // goes down in `now + 1`, ahead of the wait, and W at 3 goes down in `now + 4`, within the
        // five frames that follow.
        for (auto& e : c.input.entries()) shifted.add(now + 1 + e.frame, e.event);
        w.engine().subsystem<Input>().set_script(std::move(shifted));
        w.step_frames(1);  // the frame of the click
        r.ButtonSetKey();
        w.step_frames(5);
        EXPECT_EQ(r.Button_text->text, c.bound);
        EXPECT_EQ(w.store().get_string("Row_key"), c.bound);
        EXPECT_EQ(listener.heard.size(), static_cast<size_t>(c.panel_calls));
    }
}

TEST_F(Key_rows, ThePanelsResetBringsBackEveryEnabledRowsDefault) {
    world.store().set_string("Jump_key", "J");
    world.store().set_string("Fire_key", "K");
    world.store().set_string("Duck_key", "L");
    Input_setting& jump = row("Jump_key", Key_code::Space);
    Input_setting& fire = row("Fire_key", Key_code::Mouse0);
    Input_setting& duck = row("Duck_key", Key_code::LeftControl);
    panel.start();
    // Disabled after the start, so this row has already loaded "L" and its caption can show that
    // the reset passed it by.
    duck.set_enabled(false);
    panel.menu->Reset_setting();
    EXPECT_EQ(caption(jump), "Space");
    EXPECT_EQ(caption(fire), "Mouse0");
    EXPECT_EQ(fire.Active_key_code, Key_code::Mouse0);
    EXPECT_EQ(world.store().get_string("Fire_key"), "Mouse0");
    EXPECT_EQ(caption(duck), "L") << "a disabled row is off the reset list";
}

TEST_F(Key_rows, ARowDeactivatedWhileWaitingGoesBackToItsBinding) {
    Input_setting& jump = row("Jump_key", Key_code::Space);
    panel.start();
    jump.ButtonSetKey();
    // No frame is stepped between the two calls, so the switching itself must put the caption and
    // the handle right. The empty handle matters because a click during a wait is ignored.
    jump.object().set_active(false);
    jump.object().set_active(true);
    EXPECT_EQ(caption(jump), "Space");
    EXPECT_FALSE(jump.Coroutine);
    jump.ButtonSetKey();
    run(Input_script().key_press(2, Key_code::E), 3);
    EXPECT_EQ(caption(jump), "E") << "the button works again";
}

TEST(Key_row_alone, WithoutAPanelARowStillLoadsRebindsAndStores) {
    Test_world world;
    auto& o = world.object("Row");
    auto& r = o.add_component<Input_setting>();
    r.Button_text.reset(&o.add_component<Ui_text>());
    r.Save_key_name = "Jump_key";
    r.Default_key_code = Key_code::Space;
    // The row starts in this frame, after its fields are set; no `Setting_menu` exists in this
    // world for it to report to.
    world.step_frames(1);
    EXPECT_EQ(r.Button_text->text, "Space");
    r.ButtonSetKey();
    long long now = world.engine().time().frame;
    world.engine().subsystem<Input>().set_script(Input_script().key_press(now + 2, Key_code::X));
    world.step_frames(3);
    EXPECT_EQ(r.Button_text->text, "X");
    EXPECT_EQ(world.store().get_string("Jump_key"), "X");
}

}  // namespace

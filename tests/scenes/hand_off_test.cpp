/*
 * Checks that three ways of leaving a scene pass on their target alike. In progressbar mode a
 * writer stores the target's index or name in the settings store and goes to the loading scene; in
 * instant mode it loads the target itself and leaves the store alone. The table wraps the writers
 * in one run function, so the same parameterised tests cover them all. Reading through a reopened
 * store shows that the values were saved, not just set.
 */
#include <gtest/gtest.h>

#include <functional>

#include "flow_fixture.h"
#include "scenes/fon_black_loading.h"
#include "scenes/load_scene.h"
#include "scenes/play_video.h"

using namespace platform;
using flow_test::Flow_world;

namespace {

// The three writers of the hand-off, each asked for a target and run until it has loaded.
struct Writer {
    const char* name;
    // An empty name asks for the target by index; with a name given, the index is passed too but
    // must not decide the target.
    std::function<void(Flow_world&, bool progressbar, int index, const std::string& name)> run;
};

const Writer writers[] = {
    {"Load_scene",
     [](Flow_world& f, bool progressbar, int index, const std::string& name) {
         auto& button = f.world.object("Button").add_component<Load_scene>();
         button.Type = progressbar ? Load_scene::Type_level_loading::Progressbar
                                   : Load_scene::Type_level_loading::Instant;
         button.Scene_number = index;
         button.Scene_name = name;
         button.Load();
         // Load() takes effect in the following frame, so one is stepped.
         f.world.step_frames(1);
     }},
    {"Fon_black_loading",
     [](Flow_world& f, bool progressbar, int index, const std::string& name) {
         auto& fade = f.world.object("Fade").add_component<Fon_black_loading>();
         fade.Type = progressbar ? Fon_black_loading::Type_level_loading::Progressbar
                                 : Fon_black_loading::Type_level_loading::Instant;
         // The fade takes its target through two overloads, so one is picked here; the other two
         // writers have a field for each and receive both.
         if (name.empty())
             fade.Start_loading(index);
         else
             fade.Start_loading(name);
         f.world.step_seconds(1.1f);
     }},
    {"PlayVideo",
     [](Flow_world& f, bool progressbar, int index, const std::string& name) {
         auto& video = f.world.object("Video").add_component<PlayVideo>();
         video.Type = progressbar ? PlayVideo::Type_level_loading::Progressbar
                                  : PlayVideo::Type_level_loading::Instant;
         video.Scene_number = index;
         video.Scene_name = name;
         // Escape ends the video at any moment, so this writer needs neither a clip nor a player.
         f.press(Key_code::Escape);
     }},
};

// GoogleTest finds this by argument-dependent lookup and prints the writer's name in failure
// messages instead of raw bytes.
void PrintTo(const Writer& w, std::ostream* os) {
    *os << w.name;
}

class Hand_off : public ::testing::TestWithParam<Writer> {
  protected:
    // The order gives Start index 0, Loading 1, Second 2, Third 3 and Target 4.
    Hand_off() : flow({"Start", "Loading", "Second", "Third", "Target"}) { flow.configure(); }
    Flow_world flow;
};

TEST_P(Hand_off, ByIndexWritesTheIndexAndAnEmptyNameSavedBeforeTheLoadingScene) {
    // The old name must be overwritten with an empty one: the loading scene prefers a name to an
    // index, so a leftover would win over index 3.
    flow.world.store().set_string("Load_scene_name", "Old");
    GetParam().run(flow, true, 3, "");
    EXPECT_EQ(flow.active(), "Loading");
    Settings_store& saved = flow.world.reopen_store();
    EXPECT_EQ(saved.get_int("Load_scene_ID", -1), 3);
    EXPECT_TRUE(saved.has_key("Load_scene_name"));
    // The fallback "absent" tells a stored empty string from a missing key.
    EXPECT_EQ(saved.get_string("Load_scene_name", "absent"), "");
}

TEST_P(Hand_off, ByNameWritesOnlyTheName) {
    // The 7 differs from the index 2 passed below, so a writer that stored its index as well would
    // be caught.
    flow.world.store().set_int("Load_scene_ID", 7);
    flow.world.store().save();
    GetParam().run(flow, true, 2, "Target");
    EXPECT_EQ(flow.active(), "Loading");
    Settings_store& saved = flow.world.reopen_store();
    EXPECT_EQ(saved.get_string("Load_scene_name"), "Target");
    EXPECT_EQ(saved.get_int("Load_scene_ID", -1), 7) << "the index is left as it was";
}

TEST_P(Hand_off, InstantLoadsTheTargetAndNeverTouchesTheStore) {
    struct Case {
        int index;
        const char* name;
        const char* loaded;
    };
    // The second case passes both an index and a name; reaching "Target" and not "Loading" at
    // index 1 shows that the name wins.
    for (const Case& c : {Case{3, "", "Third"}, Case{1, "Target", "Target"}}) {
        SCOPED_TRACE(c.loaded);
        GetParam().run(flow, false, c.index, c.name);
        EXPECT_EQ(flow.active(), c.loaded);
        EXPECT_FALSE(flow.world.store().has_key("Load_scene_ID"));
        EXPECT_FALSE(flow.world.store().has_key("Load_scene_name"));
        EXPECT_FALSE(flow.world.store().has_unsaved_changes());
    }
}

// The writer's name becomes the suffix of the test name, so it must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryWriter, Hand_off, ::testing::ValuesIn(writers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Hand_off_fade, ABlankNameHandsOffTheIndex) {
    Flow_world flow({"Start", "Loading", "Second"});
    flow.configure();
    auto& fade = flow.world.object("Fade").add_component<Fon_black_loading>();
    fade.Type = Fon_black_loading::Type_level_loading::Progressbar;
    fade.Start_loading(std::string(" "));
    // The single space counts as no name, so index 2 is handed off and the stored name is empty.
    fade.Start_loading(2);
    flow.world.step_seconds(1.1f);
    EXPECT_EQ(flow.active(), "Loading");
    EXPECT_EQ(flow.world.store().get_int("Load_scene_ID", -1), 2);
    EXPECT_EQ(flow.world.store().get_string("Load_scene_name", "absent"), "");
}

}  // namespace

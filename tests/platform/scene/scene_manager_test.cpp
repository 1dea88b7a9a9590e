/*
 * Drives Scene_manager through small scene files written to a folder and checks what it does from
 * four sides: hook order, active scene, load handles and log text. Scene files create
 * Journal_probe components, which append each hook to a shared journal that the tests drain and
 * compare. Loads are requested between frames or from an update, and world.step_frames lets them
 * take effect. The last test needs no world: it feeds faulty build lists to Build_list::read and
 * looks for the expected error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/scene/scene_dump.h"
#include "platform/scene/scene_manager.h"
#include "scene_probe.h"
#include "support/asset_folder.h"
#include "support/test_world.h"

using namespace platform;
using test_support::Asset_folder;
using test_support::Test_world;

namespace {

// Probes are created from scene files, so a test can't hand them a journal directly; they reach it
// through this pointer. While it is null, note() records nothing.
std::vector<std::string>* g_journal = nullptr;

// Notes its hooks as "<Name>:<hook>"; loads `Load_on_update` from its first update.
class Journal_probe : public Behaviour {
  public:
    std::string Name = "?";
    std::string Load_on_update;
    void note(const std::string& what) {
        if (g_journal) g_journal->push_back(Name + ":" + what);
    }
    void on_create() override { note("create"); }
    void on_enable() override { note("enable"); }
    void on_start() override { note("start"); }
    void on_disable() override { note("disable"); }
    void on_destroy() override { note("destroy"); }
    void update() override {
        note("update");
        // The flag is set before the request, so each probe asks once at most, however many frames
        // it lives.
        if (!Load_on_update.empty() && !asked_) {
            asked_ = true;
            engine().subsystem<Scene_manager>().load_scene(Load_on_update);
        }
    }
    void late_update() override { note("late"); }

  private:
    bool asked_ = false;
};

// The name and extra are pasted in unescaped. Extra lands right after the closing quote of the
// Name value, so it must begin with a comma, as in the Jump scene, where it adds a Load_on_update
// field.
std::string journal_scene(const std::string& name, const std::string& extra = {}) {
    return R"({"objects": [{"name": "Thing", "components": [{"type": "Journal_probe", "Name": ")" +
           name + "\"" + extra + "}]}]}";
}

// Gives each test a configured manager and five listed scenes, with no scene loaded yet.
class Scene_changes : public ::testing::Test {
  protected:
    Scene_changes() {
        scene_probe::register_probe_types(registry);
        registry.add<Journal_probe>("Journal_probe")
            .field("Name", &Journal_probe::Name)
            .field("Load_on_update", &Journal_probe::Load_on_update);
        // The order here fixes the build indices the tests use: One is 0, Two is 1, Jump 2, Broken
        // 3 and Misnamed 4. Index 7 is therefore out of range.
        folder.write_build({"One", "Two", "Jump", "Broken", "Misnamed"});
        folder.write_scene("One", journal_scene("one"));
        folder.write_scene("Two", journal_scene("two"));
        folder.write_scene("Jump", journal_scene("jump", R"(, "Load_on_update": "Two")"));
        // Nmae is not a registered field of Journal_probe, which makes the load fail with an
        // unknown field error.
        folder.write_scene(
            "Broken",
            R"({"objects": [{"name": "X", "components": [{"type": "Journal_probe", "Nmae": "x"}]}]})");
        folder.write_scene("Misnamed", R"({"name": "Other", "objects": []})");
        // The file exists but is missing from the build list, so a refusal can only come from the
        // list and not from an absent file.
        folder.write_scene("Stray", journal_scene("stray"));
        g_journal = &journal;
        EXPECT_TRUE(scenes.configure(registry, folder.paths()).empty());
    }
    // This body runs before the members are destroyed, so a hook that fires while the world is
    // torn down finds a null journal.
    ~Scene_changes() override { g_journal = nullptr; }
    // Empties the journal as it returns it, so the next check sees only hooks that ran since this
    // call.
    std::vector<std::string> take() { return std::exchange(journal, {}); }
    std::string active_name() {
        return world.engine().active_scene() ? world.engine().active_scene()->name() : "none";
    }

    // Declaration order matters: scenes is bound through world, so world must come first.
    // Destruction runs in reverse, so the world goes before the folder, registry and journal.
    std::vector<std::string> journal;
    Type_registry registry;
    Asset_folder folder;
    Test_world world;
    Scene_manager& scenes = world.engine().subsystem<Scene_manager>();
};

TEST_F(Scene_changes, CountsTheBuildAndTheLoadedScenes) {
    EXPECT_EQ(scenes.scene_count_in_build(), 5);
    EXPECT_EQ(scenes.loaded_scene_count(), 0);
    EXPECT_EQ(scenes.active_scene_build_index(), -1);
    ASSERT_TRUE(scenes.load_scene_now("Two"));
    EXPECT_EQ(scenes.loaded_scene_count(), 1);
    EXPECT_EQ(scenes.active_scene_build_index(), 1);
    // A scene made in code raises the loaded count to 2 but does not become active, so the active
    // index stays at 1.
    world.engine().create_scene("Made_in_code");
    EXPECT_EQ(scenes.loaded_scene_count(), 2);
    EXPECT_EQ(scenes.active_scene_build_index(), 1);
}

TEST_F(Scene_changes, ReplacesTheSceneAtTheEndOfTheFrameAfterTheOldSceneIsDestroyed) {
    ASSERT_TRUE(scenes.load_scene_now("Jump"));
    // load_scene_now creates and enables the objects before it returns, while start waits for the
    // next frame.
    EXPECT_EQ(take(), (std::vector<std::string>{"jump:create", "jump:enable"}));
    world.step_frames(1);
    // The request comes from jump:update, yet the old scene still gets its late update. Only then
    // is it disabled and destroyed, before the first hook of Two.
    EXPECT_EQ(take(),
              (std::vector<std::string>{"jump:start", "jump:update", "jump:late", "jump:disable",
                                        "jump:destroy", "two:create", "two:enable"}));
    EXPECT_EQ(active_name(), "Two");
    EXPECT_EQ(scenes.active_scene_build_index(), 1);
    EXPECT_EQ(scenes.loaded_scene_count(), 1);
    world.step_frames(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"two:start", "two:update", "two:late"}));
}

TEST_F(Scene_changes, ByIndexAndByNameLoadTheSameScene) {
    // Each call uses a fresh world, so the two dumps can't affect each other. The auto parameter
    // keeps the argument's type, which picks the load_scene overload for a name or an index.
    auto dump_after = [&](auto target) {
        Test_world w;
        Scene_manager& m = w.engine().subsystem<Scene_manager>();
        m.configure(registry, folder.paths());
        EXPECT_TRUE(m.load_scene(target));
        w.step_frames(3);
        return dump_scenes_text(w.engine(), registry);
    };
    std::string by_name = dump_after(std::string_view("Two"));
    EXPECT_EQ(by_name, dump_after(1));
    EXPECT_NE(by_name.find("\"build_index\": 1"), std::string::npos);
}

TEST_F(Scene_changes, RefusedLoadsChangeNothing) {
    ASSERT_TRUE(scenes.load_scene_now("One"));
    world.step_frames(1);
    take();
    // Created ahead of the refused calls so that their messages are captured.
    Log_capture log;
    EXPECT_FALSE(scenes.load_scene(7));
    EXPECT_FALSE(scenes.load_scene(-1));
    EXPECT_FALSE(scenes.load_scene("Stray")) << "a scene file that the build does not list";
    EXPECT_FALSE(scenes.load_scene("Broken"));
    EXPECT_FALSE(scenes.load_scene("Misnamed"));
    EXPECT_FALSE(scenes.load_scene_async("Nope").valid());
    // An unlisted name yields an invalid handle at once, but a faulty file shows up through the
    // handle, checked here after the background work and two frames.
    Async_load broken = scenes.load_scene_async("Broken");
    scenes.wait_for_background_work();
    world.step_frames(2);
    EXPECT_TRUE(broken.failed());
    EXPECT_FALSE(broken.is_done());
    EXPECT_TRUE(
        log.contains("build index 7 is not in the build (it has 5 scenes); nothing was loaded"));
    EXPECT_TRUE(log.contains("scene 'Stray' is not in the build"));
    EXPECT_TRUE(log.contains("scene 'Nope' is not in the build"));
    EXPECT_EQ(
        log.count(
            "Broken.json: object 'X', component 'Journal_probe', field 'Nmae': unknown field"),
        2u)
        << "once for the load, once for the background load";
    EXPECT_TRUE(log.contains("the file calls the scene 'Other', but it is loaded as 'Misnamed'"));
    // Two frames of update and late, with no disable or destroy, show that One was never touched.
    EXPECT_EQ(take(),
              (std::vector<std::string>{"one:update", "one:late", "one:update", "one:late"}));
    EXPECT_EQ(active_name(), "One");
}

TEST_F(Scene_changes, BackgroundLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    ASSERT_TRUE(scenes.load_scene_now("One"));
    world.step_frames(1);
    take();
    Async_load load = scenes.load_scene_async(std::string_view("Two"));
    // Must come before the next frame, which could otherwise activate the scene once it is ready.
    load.set_allow_activation(false);
    EXPECT_TRUE(load.valid());
    EXPECT_EQ(load.build_index(), 1);
    // Background work may still be running here, so only an upper bound holds; after the wait the
    // value is exactly 0.9.
    EXPECT_LE(load.progress(), 0.9f);
    scenes.wait_for_background_work();
    for (int frame = 0; frame < 5; ++frame) {
        world.step_frames(1);
        EXPECT_FLOAT_EQ(load.progress(), 0.9f);
        EXPECT_FALSE(load.is_done());
        EXPECT_EQ(active_name(), "One");
    }
    // Five frames with two hooks each make 10 entries.
    EXPECT_EQ(take().size(), 10u) << "only One's update and late hooks ran";
    load.set_allow_activation(true);
    EXPECT_FALSE(load.is_done()) << "the scene changes at the end of a frame";
    world.step_frames(1);
    EXPECT_TRUE(load.is_done());
    EXPECT_FLOAT_EQ(load.progress(), 1.0f);
    EXPECT_EQ(active_name(), "Two");
    EXPECT_EQ(take(), (std::vector<std::string>{"one:update", "one:late", "one:disable",
                                                "one:destroy", "two:create", "two:enable"}));
}

TEST_F(Scene_changes, BackgroundLoadWithActivationAllowedReplacesOnceReady) {
    Async_load load = scenes.load_scene_async(0);
    scenes.wait_for_background_work();
    // Even with activation allowed, progress stops at 0.9 until a frame is stepped.
    EXPECT_FLOAT_EQ(load.progress(), 0.9f);
    world.step_frames(1);
    EXPECT_TRUE(load.is_done());
    EXPECT_EQ(active_name(), "One");
}

TEST_F(Scene_changes, ALaterLoadReplacesABackgroundLoadInFlight) {
    Async_load held = scenes.load_scene_async(std::string_view("Two"));
    held.set_allow_activation(false);
    scenes.wait_for_background_work();
    ASSERT_TRUE(scenes.load_scene("One"));
    EXPECT_TRUE(held.failed());
    // Allowing activation after the handle has failed must not revive the load: Two stays out and
    // One remains active.
    held.set_allow_activation(true);
    world.step_frames(2);
    EXPECT_FALSE(held.is_done());
    EXPECT_EQ(active_name(), "One");
}

TEST(Build_list, ProblemsNameTheFileAndTheEntry) {
    struct Case {
        const char* text;
        const char* field;
        const char* message;
    };
    // The field is compared exactly and the message as a substring. An empty field marks a problem
    // with the document as a whole, while scenes[1] means the second entry.
    const Case cases[] = {
        {"{ \"scenes\": [\"A\", ", "", "malformed JSON at line 1"},
        {"[\"A\"]", "", "expected an object"},
        {"{ \"levels\": [] }", "levels", "unknown key"},
        {"{ \"scenes\": [\"A\", 3] }", "scenes[1]", "expected a scene name"},
        {"{ \"scenes\": [\"../etc\"] }", "scenes[0]", "not a valid scene name"},
        {"{ \"scenes\": [\"12\"] }", "scenes[0]", "only digits"},
        {"{ \"scenes\": [\"A\", \"A\"] }", "scenes[1]", "listed twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Asset_folder folder;
        folder.write("build.json", c.text);
        std::vector<Load_error> errors;
        Build_list list = Build_list::read(folder.paths().build_file(), errors);
        // One bad entry empties the whole list, even when another entry such as A is valid.
        EXPECT_EQ(list.size(), 0);
        // Other errors may be reported as well; one that matches file, field and message is
        // enough.
        bool found = false;
        for (auto& e : errors)
            found |= e.file.ends_with("build.json") && e.field == c.field &&
                     e.message.find(c.message) != std::string::npos;
        EXPECT_TRUE(found) << to_string(errors);
    }
}

}  // namespace

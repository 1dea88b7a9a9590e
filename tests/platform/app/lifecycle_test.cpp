/*
 * Pins the order in which the engine calls a behaviour's hooks, and how activation, time scale and
 * destruction change it. A Recorder attached to an object writes "tag:hook" strings through
 * g_journal into the fixture's journal. A test then steps the world and compares what take()
 * returns, which also empties the journal for the next comparison.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_world.h"

using namespace platform;
using test_support::Test_world;

namespace {

// A global, because add_component fires create and enable before it returns, earlier than a test
// could hand the new Recorder a journal. It is null outside a running test, which note() checks.
std::vector<std::string>* g_journal = nullptr;

// Writes every hook it receives into the journal, tagged with its name.
class Recorder : public Behaviour {
public:
    std::string tag = "r";
    void note(const std::string& what) {
        if (g_journal) g_journal->push_back(tag + ":" + what);
    }
    void on_create() override { note("create"); }
    void on_enable() override { note("enable"); }
    void on_start() override { note("start"); }
    void on_disable() override { note("disable"); }
    void on_destroy() override { note("destroy"); }
    void update() override { note("update"); }
    void late_update() override { note("late"); }
    void fixed_update() override { note("fixed"); }
    void delayed() { note("delayed"); }
    // It suspends before its first note, so starting it records nothing. It never ends by itself
    // and stops only with its behaviour.
    Routine waiter() {
        for (;;) {
            co_await Next_frame{};
            note("routine");
        }
    }
};

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { g_journal = &journal; }
    // Runs before the fixture's members are destroyed, so hooks fired while the world is torn down
    // find a null pointer and are not recorded.
    void TearDown() override { g_journal = nullptr; }
    std::vector<std::string> take() { return std::exchange(journal, {}); }
    std::vector<std::string> journal;
    Test_world world;
};

TEST_F(Lifecycle, FrameOrderFromCreationToDestruction) {
    auto& o = world.object("A");
    auto& r = o.add_component<Recorder>();
    EXPECT_EQ(take(), (std::vector<std::string>{"r:create", "r:enable"}));

    // A delay of zero does not mean an immediate call: the journal below has "r:delayed" after the
    // next frame's update.
    r.invoke("delayed", 0.0f, &Recorder::delayed);
    r.start_routine(r.waiter());
    // One frame of 0.02 s holds exactly one fixed step.
    world.step_frames(1, 0.02f);
    EXPECT_EQ(take(), (std::vector<std::string>{"r:start", "r:fixed", "r:update", "r:delayed",
                                                "r:routine", "r:late"}));

    world.engine().destroy(o);
    EXPECT_TRUE(take().empty()) << "destruction waits for the end of the frame";
    // Taken between destroy() and the end of the frame, while the behaviour still exists; it must
    // read empty once that frame is over.
    Ref<Recorder> ref(r);
    world.step_frames(1, 0.02f);
    EXPECT_EQ(take(), (std::vector<std::string>{"r:fixed", "r:update", "r:routine", "r:late",
                                                "r:disable", "r:destroy"}));
    EXPECT_FALSE(ref);
    world.step_frames(3);
    EXPECT_TRUE(take().empty()) << "no hook, call or routine survives its behaviour";
}

TEST_F(Lifecycle, FixedStepsFollowScaledTime) {
    struct Case {
        float frame, scale;
        int fixed_steps;
    };
    // With steps of 0.02 s, a 0.05 s frame holds two and leaves 0.01 s over; 0.04 s at scale 0.5
    // is 0.02 s of game time, so one step; scale 0 gives none. The 1 ms warm-up frame spends the
    // start hook and is too short for a step of its own.
    for (Case c : {Case{0.02f, 1, 1}, Case{0.05f, 1, 2}, Case{0.01f, 1, 0}, Case{0.04f, 0.5f, 1},
                   Case{0.1f, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << "frame " << c.frame << " scale " << c.scale);
        // A new world for each case, so neither leftover step time nor the time scale carries
        // over.
        Test_world w;
        auto& r = w.object().add_component<Recorder>();
        w.step_frames(1, 0.001f);  // start
        take();
        w.engine().time().time_scale = c.scale;
        w.step_frames(1, c.frame);
        auto j = take();
        EXPECT_EQ(std::count(j.begin(), j.end(), "r:fixed"), c.fixed_steps);
        (void)r;
    }
}

TEST_F(Lifecycle, ActivationFollowsTheHierarchy) {
    auto& parent = world.inactive_object("P");
    auto& child = world.engine().create_child(parent, "C");
    auto& r = child.add_component<Recorder>();
    EXPECT_TRUE(take().empty()) << "an object under an inactive parent does not wake";
    EXPECT_FALSE(child.active_in_hierarchy());

    parent.set_active(true);
    EXPECT_EQ(take(), (std::vector<std::string>{"r:create", "r:enable"}));
    r.set_enabled(false);
    // Repeating the same state must not call the hook again, so one "r:disable" is expected for
    // two calls.
    r.set_enabled(false);
    EXPECT_EQ(take(), (std::vector<std::string>{"r:disable"}));
    world.step_frames(1);
    EXPECT_TRUE(take().empty()) << "a disabled behaviour neither starts nor updates";
    r.set_enabled(true);
    // One millisecond is shorter than a fixed step, which keeps "r:fixed" out of the expected
    // list.
    world.step_frames(1, 0.001f);
    EXPECT_EQ(take(), (std::vector<std::string>{"r:enable", "r:start", "r:update", "r:late"}));
    parent.set_active(false);
    EXPECT_EQ(take(), (std::vector<std::string>{"r:disable"}));
    // The behaviour's own flag is separate from the hierarchy: an inactive parent fires the
    // disable hook but leaves the flag set.
    EXPECT_TRUE(r.enabled());
}

TEST_F(Lifecycle, DestroyingAParentTakesItsChildrenAndRefsReadEmpty) {
    auto& parent = world.object("P");
    auto& child = world.engine().create_child(parent, "C");
    child.add_component<Recorder>().tag = "c";
    parent.add_component<Recorder>().tag = "p";
    // The tags were set after add_component had already recorded create and enable as "r", so
    // those entries are dropped here.
    take();
    Ref<Scene_object> child_ref(child);
    world.engine().destroy(parent);
    world.step_frames(1, 0.001f);
    auto j = take();
    EXPECT_NE(std::find(j.begin(), j.end(), "c:destroy"), j.end());
    EXPECT_NE(std::find(j.begin(), j.end(), "p:destroy"), j.end());
    EXPECT_FALSE(child_ref);
    EXPECT_EQ(world.engine().object_count(), 0u);
}

}  // namespace

/*
 * Checks how a behaviour's delayed calls and waiting routines follow game time, using a world
 * stepped by hand in frames of 1/60 s. A small behaviour counts its calls and its routine steps,
 * and the tests compare those counts as frames go by. They also cover a pause through the time
 * scale, cancelling and stopping, and what becomes of waiting work when the object is deactivated
 * or destroyed.
 */
#include <gtest/gtest.h>

#include "support/test_world.h"

using namespace platform;
using test_support::Test_world;

namespace {

class Timed : public Behaviour {
public:
    int calls = 0;
    int steps = 0;
    long long last_step_frame = -1;
    void ping() { ++calls; }
    // Never ends by itself: steps grows once at the start and once per finished wait, until the
    // routine is stopped or dropped with its object.
    Routine count(float wait) {
        for (;;) {
            ++steps;
            last_step_frame = engine().time().frame;
            co_await Wait_seconds{wait};
        }
    }
};

TEST(Scheduler, DelayedCallsCountScaledTime) {
    Test_world world;
    auto& t = world.object().add_component<Timed>();
    t.invoke("ping", 1.2f, &Timed::ping);
    world.step_frames(71);
    EXPECT_EQ(t.calls, 0);
    world.step_frames(1);
    EXPECT_EQ(t.calls, 1) << "1.2 s of 1/60 s frames is due on the 72nd frame";

    t.invoke("ping", 0.5f, &Timed::ping);
    world.engine().time().time_scale = 0;
    world.step_frames(120);
    EXPECT_EQ(t.calls, 1) << "time scale 0 stands a delayed call still";
    world.engine().time().time_scale = 1;
    world.step_seconds(0.5f);
    EXPECT_EQ(t.calls, 2);

    // Both calls run the same method under different names, so cancelling one leaves a single
    // extra call: 2 + 1 = 3.
    t.invoke("ping", 0.1f, &Timed::ping);
    t.invoke("other", 0.1f, &Timed::ping);
    t.cancel_invoke("ping");
    world.step_seconds(0.2f);
    EXPECT_EQ(t.calls, 3) << "only the call of that name was cancelled";
}

TEST(Scheduler, DelayedCallDroppedWithItsBehaviour) {
    Test_world world;
    auto& o = world.object();
    auto& t = o.add_component<Timed>();
    t.invoke("ping", 0.1f, &Timed::ping);
    world.engine().destroy(o);
    world.step_seconds(0.5f);  // would crash if the call ran on the freed behaviour
    EXPECT_EQ(world.engine().scheduler().pending_calls(), 0u);
}

TEST(Scheduler, RoutineRunsFirstPartAtOnceAndWaitsAtLeastAFrame) {
    Test_world world;
    auto& t = world.object().add_component<Timed>();
    // The wait is far shorter than a frame, so a routine that caught up on lost time would resume
    // many times in one pass; here the count is 1 + 1 + 3 = 5.
    auto h = t.start_routine(t.count(0.0001f));
    EXPECT_EQ(t.steps, 1) << "the first part runs inside the start call";
    EXPECT_TRUE(t.routine_running(h));
    world.step_frames(1);
    EXPECT_EQ(t.steps, 2);
    world.step_frames(3);
    EXPECT_EQ(t.steps, 5) << "a tiny wait resumes once per frame, never twice";

    world.engine().time().time_scale = 0;
    world.step_frames(10);
    EXPECT_EQ(t.steps, 5) << "a seconds wait stands still at time scale 0";
    world.engine().time().time_scale = 1;
    world.step_frames(1);
    EXPECT_EQ(t.steps, 6);

    t.stop_routine(h);
    EXPECT_FALSE(t.routine_running(h));
    world.step_frames(3);
    EXPECT_EQ(t.steps, 6);
    t.stop_routine(h);  // a stale handle is harmless
}

TEST(Scheduler, RoutineEndsWhenItsObjectIsDeactivatedOrDestroyed) {
    Test_world world;
    auto& o = world.object();
    auto& t = o.add_component<Timed>();
    auto h = t.start_routine(t.count(0.1f));
    o.set_active(false);
    EXPECT_FALSE(t.routine_running(h));
    o.set_active(true);
    // Ten times the wait, so a routine that had survived would have stepped again.
    world.step_seconds(1);
    EXPECT_EQ(t.steps, 1) << "reactivation does not bring a routine back";

    t.start_routine(t.count(0.1f));
    world.engine().destroy(o);
    world.step_seconds(1);
    EXPECT_EQ(world.engine().scheduler().running_routines(), 0u);
}

TEST(Scheduler, SecondsWaitEndsAtFirstPassWithThatMuchTime) {
    Test_world world;
    auto& t = world.object().add_component<Timed>();
    t.start_routine(t.count(0.4f));
    long long start = world.engine().time().frame;
    world.step_frames(23);
    EXPECT_EQ(t.steps, 1);
    world.step_frames(1);
    EXPECT_EQ(t.steps, 2) << "0.4 s of 1/60 s frames is 24 frames";
    world.step_frames(1000);
    // The 1024 frames hold 42 whole waits of 24, so steps is 43 and the last step falls on start +
    // 1008. Waits that each ran a frame late would miss that.
    EXPECT_EQ(t.last_step_frame, start + 24 * (t.steps - 1)) << "no drift over many waits";
}

}  // namespace

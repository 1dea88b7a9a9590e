/*
 * Checks in what order the scheduler runs work that falls due together, and how delayed calls and
 * waiting routines follow game time. One behaviour writes down a name for each piece that runs,
 * and a table of cases compares that record after one long frame and again after a short one. A
 * second behaviour only counts calls and routine steps; the remaining tests use it for exact frame
 * counts, pauses, cancelling, stopping and the end of the owning object.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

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
    // Loops without end, so whatever stops the count must come from outside. The frame noted at
    // each step lets a test check when the last wait ended, not only how many did.
    Routine count(float wait) {
        for (;;) {
            ++steps;
            last_step_frame = engine().time().frame;
            co_await Wait_seconds{wait};
        }
    }
};

// Writes down what ran, in order; its routines and calls are the pieces of the cases below.
class Journal : public Behaviour {
public:
    std::vector<std::string> ran;
    // Lets one routine stop another by name. The lookup happens when the stop runs, so the other
    // may be started later than the routine that stops it.
    std::map<std::string, Routine_handle> handles;

    // The first part of the routine runs inside start_routine, before its handle is stored. A
    // routine can therefore find its own handle here only after its first wait.
    void start(const std::string& name, Routine r) { handles[name] = start_routine(std::move(r)); }

    void a() { ran.push_back("a"); }
    void b() { ran.push_back("b"); }
    void c() { ran.push_back("c"); }
    void adds_calls() {
        ran.push_back("adds");
        invoke("a", 0, &Journal::a);     // due at once
        invoke("b", 0.1f, &Journal::b);  // due after this pass
    }
    void starts_routine() {
        ran.push_back("starts");
        // Started from inside a delayed call: "new 1" is recorded before this method returns.
        start("new", two_parts("new"));
    }

    // The names are taken by value because a coroutine keeps copies of its parameters across its
    // waits. A reference to the temporary string made from a literal would dangle once the start
    // call is over.
    Routine after(std::string name, float seconds) {
        co_await Wait_seconds{seconds};
        ran.push_back(name);
    }
    Routine next_frame(std::string name) {
        co_await Next_frame{};
        ran.push_back(name);
    }
    Routine two_parts(std::string name) {
        ran.push_back(name + " 1");
        // A wait of zero seconds still gives up the pass, so the second part shows up in the next
        // one.
        co_await Wait_seconds{0};
        ran.push_back(name + " 2");
    }
    // Loops a frame at a time, so a stop that did not take shows in the next pass.
    Routine stops_itself(std::string name, float seconds) {
        co_await Wait_seconds{seconds};
        for (;;) {
            ran.push_back(name);
            // The routine stops itself while running. It is not cut off on the spot: the next line
            // is still recorded, and the co_await after it is where it ends.
            stop_routine(handles[name]);
            ran.push_back(name + " to its wait");
            co_await Next_frame{};
        }
    }
    Routine stops_other(std::string name, float seconds, std::string other) {
        co_await Wait_seconds{seconds};
        ran.push_back(name);
        stop_routine(handles[other]);
    }
    Routine starts_other(std::string name, float seconds, std::string other) {
        co_await Wait_seconds{seconds};
        ran.push_back(name);
        // The new routine's first part is recorded before this one continues, which gives the
        // order "new 1", then "goes on".
        start(other, two_parts(other));
        ran.push_back(name + " goes on");
    }
};

// Everything of a case falls due in one pass: one frame of 0.25 s. The next pass (a short frame
// later) shows what was left for it.
TEST(Scheduler, WorkDueInTheSamePassRunsInItsOrder) {
    using Lines = std::vector<std::string>;
    // set_up only queues work and starts routines. An empty second_pass states that nothing may be
    // left over or run twice.
    struct Case {
        const char* what;
        std::function<void(Journal&)> set_up;
        Lines first_pass, second_pass;
    };
    const Case cases[] = {
        {"delayed calls by due time, ties in the order asked for",
         [](Journal& j) {
             // b is due at 0.1 s and goes first; a and c share 0.2 s and keep the order in which
             // they were asked for.
             j.invoke("a", 0.2f, &Journal::a);
             j.invoke("b", 0.1f, &Journal::b);
             j.invoke("c", 0.2f, &Journal::c);
         },
         {"b", "a", "c"}, {}},
        {"delayed calls before routines, whichever was asked first",
         [](Journal& j) {
             // r was started first and is due at 0.05 s, well before a at 0.2 s, yet it runs
             // second because calls come before routines.
             j.start("r", j.after("r", 0.05f));
             j.invoke("a", 0.2f, &Journal::a);
         },
         {"a", "r"}, {}},
        {"routines in the order they began waiting, not by due time",
         [](Journal& j) {
             // The due times would put "early" before "late"; the record must follow the order of
             // starting instead.
             j.start("late", j.after("late", 0.2f));
             j.start("frame", j.next_frame("frame"));
             j.start("early", j.after("early", 0.1f));
         },
         {"late", "frame", "early"}, {}},
        {"a routine that stops itself runs on to its wait and no further",
         [](Journal& j) {
             // If the stop did not take, "s" would be recorded again in the second pass, which has
             // to stay empty.
             j.start("s", j.stops_itself("s", 0.1f));
             j.start("r", j.after("r", 0.2f));
         },
         {"s", "s to its wait", "r"}, {}},
        {"a routine stopped earlier in the pass does not run",
         [](Journal& j) {
             // v is due earlier, but k began waiting first and so runs first, in time to stop it.
             j.start("k", j.stops_other("k", 0.2f, "v"));
             j.start("v", j.after("v", 0.1f));
         },
         {"k"}, {}},
        {"a routine started in the pass runs its first part at once, the rest next frame",
         [](Journal& j) {
             // q follows "r goes on", so starting a routine in the middle of the pass does not
             // disturb those already waiting.
             j.start("r", j.starts_other("r", 0.1f, "new"));
             j.start("q", j.after("q", 0.2f));
         },
         {"r", "new 1", "r goes on", "q"}, {"new 2"}},
        {"a call's own calls and routines",
         [](Journal& j) {
             // The call of a with no delay still runs in this pass, but after "starts", which was
             // due at 0.15 s. The call of b falls due about 0.1 s after the pass, beyond the short
             // second frame, so it appears in neither list. "new" begins during the calls, and
             // even so its second part is left for the next pass.
             j.invoke("adds", 0.1f, &Journal::adds_calls);
             j.invoke("starts", 0.15f, &Journal::starts_routine);
         },
         {"adds", "starts", "new 1", "a"}, {"new 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Test_world world;
        auto& j = world.object().add_component<Journal>();
        c.set_up(j);
        // Also shows that the routines used in the set-ups reach their first wait without
        // recording anything.
        EXPECT_EQ(j.ran, Lines{}) << "every piece waits first";
        // 0.25 s is longer than the longest delay in the table, 0.2 s, so a single pass finds all
        // of it due.
        world.step_frames(1, 0.25f);
        EXPECT_EQ(j.ran, c.first_pass);
        j.ran.clear();
        world.step_frames(1);
        EXPECT_EQ(j.ran, c.second_pass);
    }
}

TEST(Scheduler, DelayedCallsCountScaledTime) {
    Test_world world;
    auto& t = world.object().add_component<Timed>();
    // 1.2 s times 60 frames a second is 72, so the call must still be waiting after 71.
    t.invoke("ping", 1.2f, &Timed::ping);
    world.step_frames(71);
    EXPECT_EQ(t.calls, 0);
    world.step_frames(1);
    EXPECT_EQ(t.calls, 1) << "1.2 s of 1/60 s frames is due on the 72nd frame";

    t.invoke("ping", 0.5f, &Timed::ping);
    world.engine().time().time_scale = 0;
    // 120 frames would be 2 s of real time, four times the delay, but they add no scaled time.
    world.step_frames(120);
    EXPECT_EQ(t.calls, 1) << "time scale 0 stands a delayed call still";
    world.engine().time().time_scale = 1;
    world.step_seconds(0.5f);
    EXPECT_EQ(t.calls, 2);

    t.invoke("ping", 0.1f, &Timed::ping);
    t.invoke("other", 0.1f, &Timed::ping);
    // Both calls lead to the same method, so the total tells them apart only by number: 2 + 1 = 3,
    // where 4 would mean that nothing was cancelled and 2 that both were.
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
    // The wait is a small part of a frame. Were the lost time made up, one frame would bring many
    // steps instead of one.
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
    // One frame after the pause is enough: the tiny wait was still pending and had not been
    // dropped.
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
    // Long enough for ten waits of 0.1 s, so a routine that had come back would show in steps.
    world.step_seconds(1);
    EXPECT_EQ(t.steps, 1) << "reactivation does not bring a routine back";

    // The first routine is gone, so a new one is started to give the destruction something to end.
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
    // 23 + 1 + 1000 frames hold 42 whole waits of 24 frames, so steps is 43 and the last step is
    // at start + 1008. A rounding error carried from wait to wait would move it off that frame.
    EXPECT_EQ(t.last_step_frame, start + 24 * (t.steps - 1)) << "no drift over many waits";
}

}  // namespace

/*
 * Tests the animation controller as a state machine, mostly through the journal that
 * Recording_behaviour fills from the enter and leave hooks. The fixture builds a four-state
 * controller on an inactive object and then wakes it; the default state is entered only when the
 * first frame runs. After that play() switches at once, while bool transitions and timed next
 * states wait for a frame. Tests step the world, then compare the journal, the current state or
 * the clip time. The last test covers what is logged for names that do not exist.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/base/log.h"
#include "support/test_world.h"

using namespace platform;
using test_support::Test_world;

namespace {

using Journal = std::vector<std::string>;

// Writes "enter:<state>" and "leave:<state>" into a journal; optionally plays a state on entry.
class Recording_behaviour : public State_behaviour {
  public:
    // Only the address of the journal is kept, so it has to stay alive as long as the hooks can be
    // called.
    explicit Recording_behaviour(Journal& j, std::string play_on_enter = {})
        : journal_(&j), play_on_enter_(std::move(play_on_enter)) {}
    void on_state_enter(Animator& a, const Animation_state& s) override {
        journal_->push_back("enter:" + s.name);
        // Called after the entry is written, while the switch into this state is still under way.
        if (!play_on_enter_.empty()) a.play(play_on_enter_);
    }
    void on_state_leave(Animator&, const Animation_state& s) override {
        journal_->push_back("leave:" + s.name);
    }

  private:
    Journal* journal_;
    std::string play_on_enter_;
};

// A character's controller: Idle (default, looping), Attack while the "Attack" bool holds,
// Harm for half a second and back to Idle, Death for good.
class Animator_test : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& o = world.object("Enemy");
        o.set_active(false);  // set up fully before it wakes
        anim = &o.add_component<Animator>();
        anim->add_bool("Attack");
        Animation_state* idle = anim->add_state("Idle", 2, true);
        Animation_state* attack = anim->add_state("Attack", 1, true);
        Animation_state* harm = anim->add_state("Harm", 0.5f);
        anim->add_state("Death", 1);
        // A transition gives the parameter, the value it must have and the state to go to. This
        // one and the next form a pair, so the bool alone moves the controller between Idle and
        // Attack.
        idle->transitions.push_back({"Attack", true, "Attack"});
        attack->transitions.push_back({"Attack", false, "Idle"});
        harm->next = "Idle";
        for (const char* s : {"Idle", "Attack", "Harm", "Death"})
            anim->add_behaviour<Recording_behaviour>(s, journal);
        o.set_active(true);
    }
    // Hands over the entries and leaves the journal empty, so each check sees just what happened
    // since the last take().
    Journal take() { return std::exchange(journal, {}); }

    Test_world world;
    Animator* anim = nullptr;
    Journal journal;
};

TEST_F(Animator_test, EntersDefaultStateWhenItStartsAndTimesAClipToItsNextState) {
    // The object is already active, but no state is current until a frame has run.
    EXPECT_EQ(anim->current_state(), "");
    world.step_frames(1);
    EXPECT_EQ(take(), (Journal{"enter:Idle"}));

    anim->play("Harm");
    EXPECT_EQ(take(), (Journal{"leave:Idle", "enter:Harm"})) << "play switches at once";
    world.step_seconds(0.25f);
    // A quarter of a second into a clip of 0.5 s is 0.5. The next quarter reaches the end and
    // moves on to Idle.
    EXPECT_NEAR(anim->normalized_time(), 0.5f, 1e-4f);
    EXPECT_TRUE(anim->is_in_state("Harm"));
    world.step_seconds(0.25f);
    EXPECT_TRUE(anim->is_in_state("Idle")) << "half a second of Harm, then its next state";
    EXPECT_EQ(take(), (Journal{"leave:Harm", "enter:Idle"}));

    anim->play("Idle");
    EXPECT_EQ(take(), (Journal{"leave:Idle", "enter:Idle"}))
        << "playing the current state restarts it";
    EXPECT_EQ(anim->state_time(), 0);
}

TEST_F(Animator_test, NormalizedTimeHoldsAtTheEndUnlessTheClipLoops) {
    world.step_frames(1);
    // Restarts the clip at 0, so the frame already run does not count: 5 s over a length of 2 s
    // gives exactly 2.5. A looping clip's time counts whole rounds and does not wrap to 0.5.
    anim->play("Idle");
    world.step_seconds(5);
    EXPECT_NEAR(anim->normalized_time(), 2.5f, 1e-4f) << "Idle loops: 5 s of a 2 s clip";
    anim->play("Death");
    world.step_seconds(3);
    EXPECT_EQ(anim->normalized_time(), 1.0f) << "Death holds its last frame";
    EXPECT_TRUE(anim->is_in_state("Death")) << "no next state: it stays";
}

TEST_F(Animator_test, BoolTransitionsFollowTheParameterInTheSameFrame) {
    world.step_frames(1);
    take();
    anim->set_bool("Attack", true);
    EXPECT_TRUE(anim->is_in_state("Idle")) << "transitions wait for the controller's frame";
    world.step_frames(1);
    EXPECT_TRUE(anim->is_in_state("Attack"));
    world.step_frames(3);
    EXPECT_TRUE(anim->is_in_state("Attack")) << "a held parameter does not re-enter";
    anim->set_bool("Attack", false);
    world.step_frames(1);
    EXPECT_EQ(take(), (Journal{"leave:Idle", "enter:Attack", "leave:Attack", "enter:Idle"}));

    // A disabled controller stands still: no clip time, no transitions, until enabled again.
    anim->set_enabled(false);
    // The value is stored even while the controller is disabled, and the first frame after
    // enabling acts on it.
    anim->set_bool("Attack", true);
    const float t = anim->state_time();
    world.step_frames(5);
    EXPECT_TRUE(anim->is_in_state("Idle"));
    EXPECT_EQ(anim->state_time(), t);
    anim->set_enabled(true);
    world.step_frames(1);
    EXPECT_TRUE(anim->is_in_state("Attack"));
}

TEST_F(Animator_test, FirstMatchingTransitionWinsOverTheTimedNextState) {
    anim->add_bool("Stagger");
    // Both new transitions match during the same frame, so the order in which they were added
    // decides.
    anim->find_state("Harm")->transitions.push_back({"Stagger", true, "Death"});
    anim->find_state("Harm")->transitions.push_back({"Attack", true, "Attack"});
    anim->play("Harm");
    anim->set_bool("Stagger", true);
    anim->set_bool("Attack", true);
    // Longer than Harm's 0.5 s on purpose. Had the timed next state won, the controller would have
    // gone to Idle and, with "Attack" set, on to Attack. Death has no transitions and no next
    // state, so it is still current at the end.
    world.step_seconds(1);
    EXPECT_TRUE(anim->is_in_state("Death"));
}

TEST_F(Animator_test, PlayFromAHookRunsAfterTheSwitchUnderWay) {
    anim->add_state("Hit", 1);
    anim->add_behaviour<Recording_behaviour>("Hit", journal, "Death");
    world.step_frames(1);
    take();
    anim->play("Hit");
    // All four entries are there without another frame: the play() made inside Hit's enter hook is
    // carried out before the outer play() returns. Hit is still entered and left in full, so its
    // hooks stay paired.
    EXPECT_EQ(take(), (Journal{"leave:Idle", "enter:Hit", "leave:Hit", "enter:Death"}));
    EXPECT_TRUE(anim->is_in_state("Death"));
}

TEST_F(Animator_test, PlayBeforeStartChoosesTheFirstState) {
    Journal own;
    auto& a = world.object("Late").add_component<Animator>();
    a.add_state("Idle");
    a.add_state("Damage");
    a.add_behaviour<Recording_behaviour>("Idle", own);
    a.add_behaviour<Recording_behaviour>("Damage", own);
    // No frame has run yet, so this picks the state to start in and there is no Idle to leave.
    a.play("Damage");
    world.step_frames(2);
    EXPECT_TRUE(a.is_in_state("Damage"));
    EXPECT_EQ(own, (Journal{"enter:Damage"})) << "the default state was never entered";
}

TEST_F(Animator_test, NamesThatDoNotExistAreReportedAndChangeNothing) {
    world.step_frames(1);
    take();
    Log_capture log;
    anim->play("Jump");
    EXPECT_TRUE(anim->is_in_state("Idle"));
    EXPECT_TRUE(log.contains("animation controller of 'Enemy' has no state 'Jump' to play"));

    anim->set_bool("End", true);
    // The second call is what puts the "reported once" rule to the test.
    anim->set_bool("End", true);
    EXPECT_FALSE(anim->get_bool("End"));
    EXPECT_EQ(log.count("has no bool parameter 'End'"), 1u) << "reported once, not every frame";
    // A state name can be used only once, and a behaviour needs an existing state; both calls
    // return null otherwise and leave the controller as it was.
    EXPECT_EQ(anim->add_state("Idle"), nullptr);
    EXPECT_EQ(anim->add_behaviour<Recording_behaviour>("Jump", journal), nullptr);
    EXPECT_TRUE(journal.empty());

    auto& o = world.object("Broken");
    auto& b = o.add_component<Animator>();
    // The names are not checked while the controller is being built, so states may refer to others
    // added later. The faults are logged once the first frame runs.
    b.add_state("A")->next = "B";
    b.find_state("A")->transitions.push_back({"Go", true, "C"});
    world.step_frames(1);
    EXPECT_TRUE(log.contains(
        "animation controller of 'Broken': state 'A' names next state 'B', which does not exist"));
    EXPECT_TRUE(log.contains("state 'A' has a transition to 'C', which does not exist"));
    EXPECT_TRUE(
        log.contains("state 'A' has a transition on bool parameter 'Go', which is not declared"));
    // Problems are kept per controller: neither the faults of 'Broken' nor the failed calls above
    // show up in this one's list.
    EXPECT_TRUE(anim->problems().empty());
}

}  // namespace

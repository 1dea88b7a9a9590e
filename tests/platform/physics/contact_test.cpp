/*
 * Checks what solid contacts and trigger overlaps report to the objects on both sides: how often,
 * in what order, and with which points, normals and velocities. A test builds a world, attaches a
 * Contact_recorder to the objects it follows, advances the world in fixed steps and then reads the
 * recorded events by kind and by the other object's name. The recorders go on before the steps
 * whose events they must catch, and a test that changes an object between steps steps again before
 * it reads the counts. Worlds are not shared between tests, so the counts start from zero.
 */
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "support/contact_recorder.h"
#include "support/physics_builders.h"
#include "support/fixed_step.h"

using namespace platform;
using namespace test_support;
using Kind = Contact_recorder::Kind;

namespace {

using test_support::k_step;

// A ball dropped from 1.5 units above a static floor whose top is at y = 0.
struct Drop : ::testing::Test {
    Drop()
        : floor(static_box(w, "Floor", {0, -0.5f, 0}, {10, 1, 10})),
          ball_object(ball(w, "Ball", {0, 2, 0}, 0.5f, 2)),
          on_floor(floor.add_component<Contact_recorder>()),
          on_ball(ball_object.add_component<Contact_recorder>()) {}
    // Must stay the first member: members are initialised in the order they are declared, and the
    // initialisers of the four references below all need a living world, two of them directly and
    // two through the objects made in it.
    Test_world w;
    Scene_object& floor;
    Scene_object& ball_object;
    Contact_recorder& on_floor;
    Contact_recorder& on_ball;
};

// Both recorders describe the same hit from opposite sides. A report's points lie on the other
// object's surface, its normal points from the other object toward the receiver, and its relative
// velocity is the receiver's motion as seen from the other object. So the ball, falling at about
// 5, reads a y of about -5 and the floor reads about +5.
TEST_F(Drop, CollisionEnterIsReportedOnceToBothSidesWithSurfacePointAndOutwardNormal) {
    w.step_seconds(3, k_step);
    // The count has to be asserted before first() is dereferenced below; without an event of that
    // kind there would be nothing to read.
    ASSERT_EQ(on_ball.count(Kind::collision_enter), 1) << "a resting contact does not begin again";
    ASSERT_EQ(on_floor.count(Kind::collision_enter), 1);

    const Collision& hit_ball = on_ball.first(Kind::collision_enter)->collision;
    EXPECT_EQ(on_ball.first(Kind::collision_enter)->other, "Floor");
    EXPECT_EQ(hit_ball.rigid_body, nullptr) << "the floor is static";
    ASSERT_FALSE(hit_ball.contacts.empty());
    for (const Contact_point& p : hit_ball.contacts) {
        EXPECT_NEAR(p.point.y, 0, 0.05f) << "on the floor's top";
        EXPECT_GT(p.normal.y, 0.99f) << "out of the floor, toward the ball";
    }
    EXPECT_LT(hit_ball.relative_velocity.y, -4) << "the ball came down at about 5 units per second";

    const Collision& hit_floor = on_floor.first(Kind::collision_enter)->collision;
    EXPECT_EQ(on_floor.first(Kind::collision_enter)->other, "Ball");
    ASSERT_FALSE(hit_floor.contacts.empty());
    for (const Contact_point& p : hit_floor.contacts) {
        EXPECT_NEAR(p.point.y, 0, 0.05f) << "on the ball's bottom";
        EXPECT_LT(p.normal.y, -0.99f) << "out of the ball, toward the floor";
    }
    EXPECT_GT(hit_floor.relative_velocity.y, 4);
    EXPECT_NEAR(ball_object.transform().position().y, 0.5f, 0.05f) << "the ball rests on the floor";
}

// The first two seconds let the ball land and settle, which gives the first enter. Moving it back
// to its starting height ends that contact, and the second landing brings the total to two, since
// the counts accumulate over the whole test.
TEST_F(Drop, ABodyThatLeavesAndLandsAgainBeginsANewContact) {
    w.step_seconds(2, k_step);
    ball_object.transform().set_position({0, 2, 0});
    w.step_seconds(2, k_step);
    EXPECT_EQ(on_ball.count(Kind::collision_enter), 2);
}

// Changes made to the ball inside the floor's report, which comes first (the floor entered the
// world first): the ball hears nothing of that contact and nothing breaks.
TEST_F(Drop, ABallTakenOutOfTheContactInsideTheReportHearsNothingStale) {
    // One way for the ball to drop out of the contact while that contact is still being reported;
    // the name labels failures through SCOPED_TRACE.
    struct Case {
        const char* name;
        std::function<void(Scene_object&)> change;
    };
    const Case cases[] = {
        {"collider disabled",
         [](Scene_object& b) { b.get_component<Collider>()->set_enabled(false); }},
        {"body disabled",
         [](Scene_object& b) { b.get_component<Rigid_body>()->set_enabled(false); }},
        {"made a trigger", [](Scene_object& b) { b.get_component<Collider>()->set_trigger(true); }},
        {"object deactivated", [](Scene_object& b) { b.set_active(false); }},
        {"object destroyed", [](Scene_object& b) { b.engine().destroy(b); }},
        {"collider destroyed",
         [](Scene_object& b) { b.engine().destroy(*b.get_component<Collider>()); }},
        {"body destroyed",
         [](Scene_object& b) { b.engine().destroy(*b.get_component<Rigid_body>()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world for each case, because the changes destroy or disable parts of the ball
        // and must not carry over into the next case. The fixture's own world is not stepped here.
        Test_world world;
        Scene_object& floor_object = static_box(world, "Floor", {0, -0.5f, 0}, {10, 1, 10});
        Scene_object& b = ball(world, "Ball", {0, 1, 0});
        auto& floor_log = floor_object.add_component<Contact_recorder>();
        auto& ball_log = b.add_component<Contact_recorder>();
        // Tells after the run whether the ball still exists. In the case that destroys the object,
        // the plain references b and ball_log must not be used any more.
        Ref<Scene_object> ball_ref(b);
        bool changed = false;
        // Runs inside the floor's report, so the change happens after the floor has heard of the
        // contact and before the ball has. The flag limits the change to the first enter, and it
        // also proves afterwards that the report took place. The captures are by reference, so the
        // stepping has to happen while these locals are alive.
        floor_log.action = [&](const Contact_recorder::Event& e) {
            if (e.kind == Kind::collision_enter && !changed) {
                changed = true;
                c.change(b);
            }
        };
        world.step_seconds(2, k_step);
        ASSERT_TRUE(changed);
        EXPECT_EQ(floor_log.count(Kind::collision_enter), 1);
        // The recorder is destroyed together with its object, so its count is read only if the
        // ball survived. In the other cases the ball is still there and must have heard no enter.
        if (ball_ref) {
            EXPECT_EQ(ball_log.count(Kind::collision_enter), 0);
        }
        // A ball made a trigger falls through the floor: a new overlap, begun and ended.
        EXPECT_LE(floor_log.count(Kind::trigger_exit), floor_log.count(Kind::trigger_enter));
    }
}

// Shows that a contact dropped by disabling the collider is forgotten completely: enabling it
// again in the same place counts as a new enter for both sides. If the old contact were
// remembered, the counts would stay at one.
TEST_F(Drop, DisablingACollidingObjectBetweenStepsDropsItsContactSilently) {
    w.step_seconds(2, k_step);
    ASSERT_EQ(on_floor.count(Kind::collision_enter), 1);
    ball_object.get_component<Collider>()->set_enabled(false);
    w.step_frames(3, k_step);
    // Without its collider the ball sank for three steps. It is put back with its centre one
    // radius, 0.5, above the floor's top at 0 and with no speed, so the new contact comes from the
    // collider being enabled and not from another fall.
    ball_object.transform().set_position({0, 0.5f, 0});
    ball_object.get_component<Rigid_body>()->set_velocity({});
    ball_object.get_component<Collider>()->set_enabled(true);
    w.step_seconds(1, k_step);
    EXPECT_EQ(on_floor.count(Kind::collision_enter), 2)
        << "enabled again on the floor: a new contact";
    EXPECT_EQ(on_ball.count(Kind::collision_enter), 2);
}

// Checks how a hit on one body with several colliders is shared out: the floor gets one enter per
// child collider, a child's object hears only its own, and the body's object hears those of both
// children.
TEST(Compound_body, EachChildColliderReportsItsOwnContactsAndTheBodyHearsThemAll) {
    Test_world w;
    Scene_object& floor = static_box(w, "Floor", {0, -0.5f, 0}, {10, 1, 10});
    auto& at_floor = floor.add_component<Contact_recorder>();
    // A dumbbell: one body, two spheres on children, the left one lower so that it lands first.
    Scene_object& bell = w.object("Dumbbell");
    bell.transform().set_position({0, 1, 0});
    auto& body = bell.add_component<Rigid_body>();
    auto& at_body = bell.add_component<Contact_recorder>();
    // With the body at y = 1 and a radius of 0.3, the left sphere's bottom starts at 1 - 0.2 - 0.3
    // = 0.5 and the right one's at 0.7. The difference of 0.2 fixes the landing order that is
    // checked below.
    for (auto [name, x, y] : {std::tuple{"Left", -1.0f, -0.2f}, std::tuple{"Right", 1.0f, 0.0f}}) {
        Scene_object& end = w.engine().create_child(bell, name);
        end.transform().set_local_position({x, y, 0});
        end.add_component<Sphere_collider>().set_radius(0.3f);
    }
    auto& at_left = bell.transform().find("Left")->object().add_component<Contact_recorder>();
    w.step_seconds(2, k_step);

    EXPECT_EQ(at_floor.count(Kind::collision_enter, "Left"), 1);
    EXPECT_EQ(at_floor.count(Kind::collision_enter, "Right"), 1);
    ASSERT_NE(at_floor.first(Kind::collision_enter), nullptr);
    EXPECT_EQ(at_floor.first(Kind::collision_enter)->other, "Left") << "the lower end lands first";
    // The recorded name is that of the child holding the collider, while the collision's
    // rigid_body and object both lead to the parent that owns the body.
    EXPECT_EQ(at_floor.first(Kind::collision_enter)->collision.rigid_body, &body);
    EXPECT_EQ(at_floor.first(Kind::collision_enter)->collision.object, &bell);
    EXPECT_EQ(at_left.count(Kind::collision_enter, "Floor"), 1)
        << "the child collider's object hears it";
    EXPECT_EQ(at_body.count(Kind::collision_enter, "Floor"), 2) << "the body's object hears both";
    for (const char* end : {"Left", "Right"}) {
        // A vertical line from y = 5 to -5 through the sphere at x = -1 or x = 1 meets the sphere
        // before the floor. The hit keeps the two levels apart as well: the collider belongs to
        // the child, the body to the dumbbell.
        auto hit = physics(w).line_cast({end[0] == 'L' ? -1.0f : 1.0f, 5, 0},
                                        {end[0] == 'L' ? -1.0f : 1.0f, -5, 0});
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider->object().name(), end);
        EXPECT_EQ(hit->rigid_body, &body);
    }
}

TEST(Triggers, ABodyPassingThroughEntersOnceStaysEveryStepBetweenAndExitsOnce) {
    Test_world w;
    Scene_object& gate = trigger_box(w, "Gate", {0, 0, 0}, {1, 1, 1});
    Scene_object& runner = ball(w, "Runner", {-2, 0, 0}, 0.1f);
    auto& rb = *runner.get_component<Rigid_body>();
    // With gravity off the runner keeps a straight path at constant speed, so the step counts and
    // the final x can be worked out: -2 + 2 * 2.5 = 3.
    rb.set_use_gravity(false);
    rb.set_velocity({2, 0, 0});
    auto& at_gate = gate.add_component<Contact_recorder>();
    auto& at_runner = runner.add_component<Contact_recorder>();
    w.step_seconds(2.5f, k_step);

    for (Contact_recorder* log : {&at_gate, &at_runner}) {
        ASSERT_EQ(log->count(Kind::trigger_enter), 1);
        ASSERT_EQ(log->count(Kind::trigger_exit), 1);
        long long entered = log->first(Kind::trigger_enter)->step;
        long long left = log->first(Kind::trigger_exit)->step;
        // The enter step and the exit step carry no stay of their own. If the runner enters on
        // step 35 and exits on step 65, there are 65 - 35 - 1 = 29 stays.
        EXPECT_EQ(log->count(Kind::trigger_stay), left - entered - 1)
            << "a stay for every step in between";
        // Overlapping for 1.2 units at 0.04 units per step.
        EXPECT_NEAR(static_cast<double>(left - entered), 30, 1.5);
    }
    EXPECT_EQ(at_gate.first(Kind::trigger_enter)->other, "Runner");
    EXPECT_EQ(at_runner.first(Kind::trigger_enter)->other, "Gate");
    EXPECT_EQ(at_gate.count(Kind::collision_enter) + at_runner.count(Kind::collision_enter), 0);
    EXPECT_NEAR(runner.transform().position().x, 3, 0.01f) << "a trigger stops nothing";
}

// Each solid part of a body made of several colliders overlaps a trigger on its own, and a
// turned trigger box is met where it is (its corners, not its bounding box).
TEST(Triggers, EachPartOfACompoundBodyEntersAndLeavesOnItsOwn) {
    Test_world w;
    Scene_object& gate = trigger_box(w, "Gate", {0, 0, 0}, {0.4f, 1, 2});
    // The turn makes box and bounding box differ. The bounding box would reach 0.2 cos 30 + 1 sin
    // 30 = 0.67 along x, and with a part's 0.1 the overlap would last 1.55 units or about 39
    // steps. That is far from the 19.5 expected below, and longer than the 1.2 between the parts,
    // so their events would interleave.
    gate.transform().set_euler_angles({0, 30, 0});
    auto& at_gate = gate.add_component<Contact_recorder>();
    Scene_object& bar = w.object("Bar");
    bar.transform().set_position({-3, 0, 0});
    auto& rb = bar.add_component<Rigid_body>();
    rb.set_use_gravity(false);
    auto& at_bar = bar.add_component<Contact_recorder>();
    for (auto [name, x] : {std::pair{"Front", 0.6f}, std::pair{"Back", -0.6f}}) {
        Scene_object& part = w.engine().create_child(bar, name);
        part.transform().set_local_position({x, 0, 0});
        part.add_component<Box_collider>().set_size({0.2f, 0.2f, 0.2f});
    }
    rb.set_velocity({2, 0, 0});
    // Six units of travel are enough for both parts. The back one starts at x = -3.6 and is clear
    // of the gate at about 0.39, after some 4 units or 2 seconds.
    w.step_seconds(3, k_step);

    std::vector<std::string> sequence;
    // Stays are left out, since a part sends one on every step between its enter and its exit and
    // they would bury the order being compared.
    for (const auto& e : at_gate.events())
        if (e.kind == Kind::trigger_enter || e.kind == Kind::trigger_exit)
            sequence.push_back((e.kind == Kind::trigger_enter ? "enter " : "exit ") + e.other);
    EXPECT_EQ(sequence, (std::vector<std::string>{"enter Front", "exit Front", "enter Back",
                                                  "exit Back"}))
        << "1.2 apart, the parts are never in the 0.4-thick gate at once";
    // Along the turned gate's normal the gate reaches 0.2 from its centre and a part
    // 0.1 (cos 30 + sin 30) = 0.137 from its own; the path crosses that normal at cos 30:
    // 2 (0.2 + 0.137) / cos 30 = 0.78 of overlap, at 0.04 per step.
    const auto* front_in = at_gate.first(Kind::trigger_enter);
    // Both lookups return the first event of their kind, which belongs to the front part because
    // the sequence above starts with its enter and exit.
    const auto* front_out = at_gate.first(Kind::trigger_exit);
    ASSERT_TRUE(front_in && front_out);
    EXPECT_NEAR(double(front_out->step - front_in->step), 19.5, 1.5);
    EXPECT_EQ(at_bar.count(Kind::trigger_enter, "Gate"), 2) << "the body's object hears both";
}

// A coin: a kinematic body carrying only a trigger. Bullet holds the trigger alone, which still
// meets what passes through, reports to the body's object and follows the body when moved.
TEST(Triggers, ABodyOfTriggersAloneIsOneBulletObject) {
    Test_world w;
    Scene_object& coin = w.object("Coin");
    coin.transform().set_position({0, 2, 0});
    coin.add_component<Rigid_body>().set_kinematic(true);
    auto& box = coin.add_component<Box_collider>();
    box.set_size({1, 1, 1});
    box.set_trigger(true);
    auto& heard = coin.add_component<Contact_recorder>();
    // The object count is read after one step and before the ball is added, so the coin is the
    // only thing that can be counted.
    w.step_frames(1, k_step);
    EXPECT_EQ(physics(w).bullet_object_count(), 1u);

    // The coin's box spans y 1.5 to 2.5. A ball of radius 0.2 dropped from 4 enters once its
    // centre is below 2.7 and leaves once it is below 1.3, and no floor holds it up on the way.
    ball(w, "Ball", {0, 4, 0}, 0.2f);
    w.step_seconds(1.5f, k_step);
    EXPECT_EQ(heard.count(Kind::trigger_enter, "Ball"), 1);
    EXPECT_EQ(heard.count(Kind::trigger_exit, "Ball"), 1) << "fell through and out";

    coin.transform().set_position({0, 10, 0});
    w.step_frames(1, k_step);
    // The line runs downward, so it meets the top of the box first: the body's new height of 10
    // plus half the box's size gives 10.5. A trigger left behind at y = 2 would lie below the
    // line's end at 5, and there would be no hit.
    auto hit = physics(w).line_cast({0, 20, 0}, {0, 5, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 10.5f, 1e-3f) << "the trigger moved with its body";
}

// A visitor needs a body, dynamic or kinematic, to be noticed by the zone. The static visitor sits
// in the middle of the zone from the start, so its missing report comes from having no body and
// not from a missing overlap.
TEST(Triggers, WhoTakesPartInAnOverlap) {
    struct Case {
        const char* name;
        bool body, kinematic, moved_by_transform, reported;
    };
    for (const Case& c : {Case{"dynamic body", true, false, false, true},
                          Case{"kinematic body moved by its transform", true, true, true, true},
                          Case{"static collider", false, false, false, false}}) {
        SCOPED_TRACE(c.name);
        Test_world w;
        Scene_object& zone = trigger_box(w, "Zone", {0, 0, 0}, {2, 2, 2});
        auto& log = zone.add_component<Contact_recorder>();
        Scene_object& visitor = w.object("Visitor");
        visitor.transform().set_position({c.moved_by_transform ? -3.0f : 0.0f, 0, 0});
        if (c.body) {
            auto& rb = visitor.add_component<Rigid_body>();
            rb.set_kinematic(c.kinematic);
            rb.set_use_gravity(false);
        }
        visitor.add_component<Box_collider>();
        for (int i = 0; i < 10; ++i) {
            // Ten moves of 0.3 bring the kinematic visitor from x = -3 to 0, the centre of the
            // zone. Each move is followed by one step, so the simulation sees it approach
            // gradually.
            if (c.moved_by_transform) visitor.transform().translate({0.3f, 0, 0});
            w.step_frames(1, k_step);
        }
        EXPECT_EQ(log.count(Kind::trigger_enter), c.reported ? 1 : 0);
    }
}

TEST(Triggers, ASleepingBodyInsideKeepsStaying) {
    Test_world w;
    Scene_object& zone = trigger_box(w, "Zone", {0, 0, 0}, {4, 4, 4});
    auto& log = zone.add_component<Contact_recorder>();
    auto& rb = *ball(w, "Sleeper", {0, 0, 0}, 0.2f).get_component<Rigid_body>();
    rb.set_use_gravity(false);
    w.step_seconds(4, k_step);
    // The sleep has to be confirmed, or the stay count below would say nothing about sleeping
    // bodies.
    EXPECT_TRUE(rb.is_sleeping());
    EXPECT_EQ(log.count(Kind::trigger_enter), 1);
    EXPECT_EQ(log.count(Kind::trigger_exit), 0);
    // Four seconds are 200 steps of 0.02. The first one reports the enter and each of the other
    // 199 a stay, including those after the body has fallen asleep.
    EXPECT_EQ(log.count(Kind::trigger_stay), 199);
}

// Switching the collider between trigger and solid ends the current relation without an exit and
// starts a new one of the other kind. The trigger enters therefore go from one to two, with one
// collision enter in between.
TEST(Triggers, ATriggerMadeSolidMidOverlapEndsItWithoutAnExit) {
    Test_world w;
    Scene_object& zone = trigger_box(w, "Zone", {0, 0, 0}, {2, 2, 2});
    auto& log = zone.add_component<Contact_recorder>();
    auto& rb = *ball(w, "Visitor", {0, 0, 0}, 0.2f).get_component<Rigid_body>();
    rb.set_use_gravity(false);
    w.step_frames(3, k_step);
    ASSERT_EQ(log.count(Kind::trigger_enter), 1);
    zone.get_component<Collider>()->set_trigger(false);
    w.step_frames(3, k_step);
    EXPECT_EQ(log.count(Kind::trigger_exit), 0);
    EXPECT_EQ(log.count(Kind::collision_enter), 1) << "now a solid contact with the ball inside it";
    zone.get_component<Collider>()->set_trigger(true);
    w.step_frames(2, k_step);
    EXPECT_EQ(log.count(Kind::trigger_enter), 2);
}

// The post is static and has no body, yet it is reported, because here the trigger itself belongs
// to a moving body. The run ends with the carrier at x = -3 + 3 * 1 = 0, right under the post,
// which is why no exit has come yet.
TEST(Triggers, ATriggerRidingABodyMovesWithIt) {
    Test_world w;
    Scene_object& carrier = ball(w, "Carrier", {-3, 0, 0}, 0.2f);
    auto& rb = *carrier.get_component<Rigid_body>();
    rb.set_use_gravity(false);
    rb.set_velocity({3, 0, 0});
    Scene_object& sensor = w.engine().create_child(carrier, "Sensor");
    sensor.add_component<Sphere_collider>().set_trigger(true);
    auto& log = sensor.add_component<Contact_recorder>();
    auto& carrier_log = carrier.add_component<Contact_recorder>();
    // Above the carrier's path, within its sensor's reach.
    static_box(w, "Post", {0, 0.4f, 0}, {0.2f, 0.2f, 0.2f});
    w.step_seconds(1, k_step);
    EXPECT_EQ(log.count(Kind::trigger_enter, "Post"), 1);
    EXPECT_EQ(carrier_log.count(Kind::trigger_enter, "Post"), 1)
        << "the body's object hears its triggers too";
    EXPECT_EQ(log.count(Kind::trigger_exit, "Post"), 0) << "still overlapping the post";
    EXPECT_EQ(log.count(Kind::trigger_enter, "Carrier"), 0) << "a body's own parts do not meet";
}

// A small fast ball (30 units a second, 0.6 a step, more than its radius of 0.08) from z = 0
// against a wall whose face is at z = 2.5. Without continuous collision it is found sunk in, its
// centre at 3.0; with it a sweep from 2.4 stops it, whose raw points lie a sphere radius in front
// of the face and at the ball's centre. Either way the points handed on lie on the surfaces that
// touched, where the step found them.
TEST(Contacts, AFastBallHitsAWallOnItsFaceWithOrWithoutContinuousCollision) {
    struct Case {
        bool continuous;
        // The z of the ball's foremost point at that moment: its centre plus the radius, so 3.0 +
        // 0.08 without the sweep and 2.4 + 0.08 with it.
        float ball_front;  // when the contact was found
    };
    for (const Case c : {Case{false, 3.08f}, Case{true, 2.48f}}) {
        const bool continuous = c.continuous;
        SCOPED_TRACE(continuous ? "continuous" : "discrete");
        Test_world w;
        Scene_object& wall = static_box(w, "Wall", {0, 0, 4.5f}, {4, 4, 4});
        Scene_object& shot = ball(w, "Shot", {0.3f, 0.2f, 0}, 0.08f, 0.1f);
        auto& body = *shot.get_component<Rigid_body>();
        body.set_use_gravity(false);
        body.set_continuous(continuous);
        body.set_velocity({0, 0, 30});
        auto& on_shot = shot.add_component<Contact_recorder>();
        auto& on_wall = wall.add_component<Contact_recorder>();
        // Ten steps leave room after the hit: at 0.6 per step the centre is at 2.4 after four
        // steps and would be at 3.0 after the fifth.
        w.step_frames(10, k_step);

        ASSERT_EQ(on_shot.count(Kind::collision_enter), 1);
        const Collision& seen_by_shot = on_shot.first(Kind::collision_enter)->collision;
        ASSERT_FALSE(seen_by_shot.contacts.empty());
        for (const Contact_point& p : seen_by_shot.contacts) {
            EXPECT_NEAR(p.point.z, 2.5f, 1e-3f) << "on the wall's face";
            EXPECT_NEAR(p.point.x, 0.3f, 1e-3f);
            EXPECT_NEAR(p.point.y, 0.2f, 1e-3f);
            EXPECT_NEAR(p.normal.z, -1, 1e-4f) << "out of the wall";
        }
        ASSERT_EQ(on_wall.count(Kind::collision_enter), 1);
        const Collision& seen_by_wall = on_wall.first(Kind::collision_enter)->collision;
        ASSERT_FALSE(seen_by_wall.contacts.empty());
        for (const Contact_point& p : seen_by_wall.contacts) {
            EXPECT_NEAR(p.point.z, c.ball_front, 1e-3f) << "on the ball's front";
            EXPECT_NEAR(p.point.x, 0.3f, 1e-3f);
            EXPECT_NEAR(p.normal.z, 1, 1e-4f) << "out of the ball";
            // The gap between the two surfaces along the normal: 2.5 - 3.08 = -0.58 when the ball
            // is found inside the wall, and 2.5 - 2.48 = 0.02 when the sweep catches it just in
            // front.
            EXPECT_NEAR(p.separation, 2.5f - c.ball_front, 1e-3f) << "negative when sunk in";
        }
    }
}

}  // namespace

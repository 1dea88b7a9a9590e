/*
 * Drives bodies into the objects of a course (coins, trampolines, finish walls, death zone, finish
 * gate, slow motion zone, floor, bystanders) and checks what each does to the body and to the run.
 * The fixture supplies a started level without gravity, so a ball flies straight at its given
 * speed and the moment of contact can be worked out from distance and speed. A ball with a
 * Player_control stands for the figure, one without it for a loose prop, and many tests send both
 * at the same object to show the difference. Recorders and counters on the objects capture the
 * state at the moment of contact, and the last tests cover the winner's animation and reading from
 * scene data.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "characters/game_character.h"
#include "characters/health.h"
#include "course/death_zone.h"
#include "course/finish_human.h"
#include "course/finish_trigger.h"
#include "course/floor.h"
#include "course/human_object.h"
#include "course/object_kick_money.h"
#include "course/slow_motion_zone.h"
#include "course/trampoline.h"
#include "course/wall_finish.h"
#include "course/wall_finish_direction.h"
#include "game/game_types.h"
#include "hud/ui_coin.h"
#include "launch/player_control.h"
#include "platform/scene/scene_loader.h"
#include "platform/ui/ui_text.h"
#include "support/asset_folder.h"
#include "support/contact_recorder.h"
#include "support/level_fixture.h"
#include "support/physics_builders.h"
#include "support/fixed_step.h"

using namespace platform;
using namespace test_support;
using Kind = Contact_recorder::Kind;

namespace {

using test_support::k_step;

// Gives null both when the path finds no object and when the object lacks the component, so a
// caller that dereferences the result relies on the scene having both.
template <class T>
T* component_at(const Scene& scene, const char* path) {
    Scene_object* o = find_by_path(scene, path);
    return o ? o->get_component<T>() : nullptr;
}

// Adds nothing of its own; it gives the death zone test a character to put on an object.
class Walker : public Game_character {};

// Counts the calls of its method, and what `probe` said at each.
class Call_counter : public Behaviour {
  public:
    // The probe runs inside the call, so it captures the state at the instant the event is raised,
    // which a check after the step could no longer tell apart. Calls made without a probe are
    // counted but leave no entry in probed.
    void Count() {
        ++calls;
        if (probe) probed.push_back(probe());
    }
    std::function<bool()> probe;
    int calls = 0;
    std::vector<bool> probed;
};

// A level with its game state and interface (coin labels from the shipped template, no camera,
// so a label's screen point is the world point's x and y) and no gravity unless a test wants it.
class Course : public ::testing::Test {
  protected:
    // The label template is set before the level starts, and gravity is cleared last; tests that
    // need falling bodies turn it on again themselves.
    Course() : loader(game_registry(), Asset_paths(shipped_assets())) {
        std::vector<Load_error> errors;
        level.ui->Add_coin_prefab = loader.read_template("Coin_label", errors);
        EXPECT_TRUE(errors.empty()) << to_string(errors);
        level.start();
        physics(w).set_gravity({});
    }

    // A ball that carries the flight control.
    Scene_object& figure(Vec3 position, Vec3 velocity) {
        // The Player_control on the ball's own object is what makes the course objects treat it as
        // the figure. The ball has radius 0.25, so it touches a wall when its centre is still that
        // far away.
        Scene_object& o = ball(w, "Figure", position, 0.25f);
        o.add_component<Player_control>();
        o.get_component<Rigid_body>()->set_velocity(velocity);
        return o;
    }
    // The same ball without a Player_control: a body that can strike things but is not the figure.
    Scene_object& loose_ball(std::string name, Vec3 position, Vec3 velocity, float mass = 1) {
        Scene_object& o = ball(w, std::move(name), position, 0.25f, mass);
        o.get_component<Rigid_body>()->set_velocity(velocity);
        return o;
    }
    // Children of the interface that are coin labels.
    std::vector<UI_coin*> coin_labels() {
        // Only direct children are looked at, and the result keeps their order, which the coin
        // test relies on when it takes the first label for the first coin.
        std::vector<UI_coin*> out;
        for (Transform* child : level.ui->transform().children())
            if (auto* coin = child->object().get_component<UI_coin>()) out.push_back(coin);
        return out;
    }

    // The level is built from the world, so w has to stay declared before it: members are
    // constructed in declaration order and destroyed in reverse.
    Test_world w;
    Level_fixture level{w};
    Scene_loader loader;
};

// Coins whose trigger volume and solid collider have the same box, so that one touch enters
// both in the same physics step; the first coin hears the solid contact first, the second the
// trigger.
TEST_F(Course, MoneyIsPaidOnceWhenTriggerAndColliderAreTouchedInOneContact) {
    std::vector<Object_kick_money*> coins;
    std::vector<Contact_recorder*> logs;
    // The order in which the two colliders are added decides which report comes first. The coins
    // stand 4 units apart, and each gets a figure of its own.
    for (bool trigger_first : {false, true}) {
        const float x = trigger_first ? 4.0f : 0.0f;
        Scene_object& coin = w.object(trigger_first ? "Coin_trigger_first" : "Coin_solid_first");
        coin.transform().set_position({x, 0, 5});
        auto& first = coin.add_component<Box_collider>();
        first.set_trigger(trigger_first);
        coin.add_component<Box_collider>().set_trigger(!trigger_first);
        logs.push_back(&coin.add_component<Contact_recorder>());
        coins.push_back(&coin.add_component<Object_kick_money>());
        EXPECT_EQ(coins.back()->Money, 10);
        EXPECT_TRUE(coins.back()->Active);
        figure({x, 0, 0}, {0, 0, 10});
    }
    // The money before any contact is 1, the base of the sum checked below.
    ASSERT_EQ(level.game->Money, 1);

    w.step_seconds(1, k_step);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        Contact_recorder& log = *logs[i];
        // These asserts make sure the setup did produce both reports in one step; without them the
        // test could pass with a single touch and prove nothing.
        ASSERT_EQ(log.count(Kind::collision_enter, "Figure"), 1);
        ASSERT_EQ(log.count(Kind::trigger_enter, "Figure"), 1);
        EXPECT_EQ(log.first(Kind::collision_enter)->step, log.first(Kind::trigger_enter)->step)
            << "one contact";
        EXPECT_EQ(log.events()[0].kind, i == 0 ? Kind::collision_enter : Kind::trigger_enter);
        EXPECT_FALSE(coins[i]->Active);
    }
    // Each coin pays 10 raised to 11, so two give 1 + 22 = 23, while Collision_money sums the
    // unraised 10 per coin. A coin that paid for both of its reports would double these amounts.
    EXPECT_EQ(level.game->Money, 1 + 2 * 11) << "10 raised by the bonus, once per coin";
    EXPECT_EQ(level.game->Collision_money, 2 * 10);
    auto labels = coin_labels();
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0]->Value_text->text, "+10") << "the base amount";
    EXPECT_EQ(labels[0]->transform().position().x, 0);
    EXPECT_EQ(labels[0]->transform().position().y, 1) << "one unit above the coin";
}

TEST_F(Course, AMoneyObjectStruckByALooseBodyStaysArmedForTheFigure) {
    // The box from static_box is solid and the second one is a trigger, so the rock produces both
    // kinds of report and neither may use up the coin.
    Scene_object& coin = static_box(w, "Coin", {0, 0, 5}, {1, 1, 1});
    coin.add_component<Box_collider>().set_trigger(true);
    auto& log = coin.add_component<Contact_recorder>();
    auto& money = coin.add_component<Object_kick_money>();
    money.Money = 50;
    loose_ball("Rock", {0, 0, 0}, {0, 0, 10});
    w.step_seconds(1, k_step);
    ASSERT_EQ(log.count(Kind::collision_enter, "Rock"), 1);
    ASSERT_EQ(log.count(Kind::trigger_enter, "Rock"), 1);
    EXPECT_TRUE(money.Active);
    EXPECT_EQ(level.game->Money, 1);
    EXPECT_TRUE(coin_labels().empty());

    // The figure comes from the far side of the coin, flying back toward it. The 50 is raised to
    // 55 in Money, but the label and Collision_money keep the base 50.
    figure({0, 0.2f, 10}, {0, 0, -10});
    w.step_seconds(1, k_step);
    ASSERT_EQ(log.count(Kind::collision_enter, "Figure"), 1);
    EXPECT_FALSE(money.Active);
    EXPECT_EQ(level.game->Money, 1 + 55);
    EXPECT_EQ(level.game->Collision_money, 50);
    ASSERT_EQ(coin_labels().size(), 1u);
    EXPECT_EQ(coin_labels()[0]->Value_text->text, "+50");
}

// Records the struck body's velocity at the moment of a collision report, before and after the
// trampoline (the recorders sit on either side of it on the same object).
TEST_F(Course, ATrampolineThrowsAStruckBodyByItsImpulseOverItsMass) {
    // The crate has to fall onto the pad, so gravity is needed here. The pad's top lies at height
    // 0.
    physics(w).set_gravity({0, -9.81f, 0});
    Scene_object& pad = static_box(w, "Pad", {0, -0.5f, 0}, {10, 1, 10});
    auto& before = pad.add_component<Contact_recorder>();
    auto& trampoline = pad.add_component<Trampoline>();
    auto& after = pad.add_component<Contact_recorder>();
    EXPECT_EQ(trampoline.Force_pushing, 200);
    std::vector<Vec3> seen;
    // Only entries are kept, so the two velocities in seen are those before and after the
    // trampoline within one contact.
    auto velocity_now = [&](const Contact_recorder::Event& e) {
        if (e.kind == Kind::collision_enter) seen.push_back(e.collision.rigid_body->velocity());
    };
    before.action = velocity_now;
    after.action = velocity_now;
    Scene_object& box = body_box(w, "Crate", {0, 2, 0}, {0.5f, 0.5f, 0.5f}, 4);

    w.step_seconds(1, k_step);
    ASSERT_EQ(seen.size(), 2u) << "one contact, heard by both recorders";
    // Taking the difference removes the speed of the fall, whatever it was at impact, and leaves
    // the trampoline's own share: 200 / 4 = 50 up and 100 / 4 = 25 along z.
    const Vec3 change = seen[1] - seen[0];
    EXPECT_FLOAT_EQ(change.x, 0);
    EXPECT_FLOAT_EQ(change.y, 50) << "the impulse (0, 200, 100) over 4 kg";
    EXPECT_FLOAT_EQ(change.z, 25);
    EXPECT_GT(box.transform().position().y, 10) << "thrown up";
    EXPECT_GT(box.transform().position().z, 5) << "and along the course";
}

TEST_F(Course, AFinishWallStopsAStruckBodyDead) {
    Scene_object& wall = static_box(w, "Wall", {0, 0, 5}, {4, 4, 1});
    wall.add_component<Wall_finish>();
    // Added after Wall_finish, so the recorder hears the contact once the wall has already acted.
    auto& after = wall.add_component<Contact_recorder>();
    // The sideways speed of 1 makes a slide visible. The ball touches after about 4.25 / 20 = 0.21
    // s, at x near 0.21; a ball that went on sliding would be near x = 1 after the full second.
    Scene_object& rock = loose_ball("Rock", {0, 0, 0}, {1, 0, 20});
    std::vector<Vec3> seen;
    after.action = [&](const Contact_recorder::Event&) {
        seen.push_back(rock.get_component<Rigid_body>()->velocity());
    };
    w.step_seconds(1, k_step);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], Vec3{}) << "stopped, sideways too";
    EXPECT_LT(rock.transform().position().x, 0.4f) << "no slide along the wall";
    // The wall's face is at z = 4.5, so a ball resting against it has its centre near 4.25. The
    // bounds around that leave room for a slight overlap or drift.
    EXPECT_GT(rock.transform().position().z, 3.5f) << "no bounce back";
    EXPECT_LT(rock.transform().position().z, 4.75f);
}

// The ball is recorded right after the wall has acted on it.
TEST_F(Course, AFinishDirectionWallThrowsTheBodyTowardTheFinishPoint) {
    Scene_object& wall = static_box(w, "Wall", {0, 0, 5}, {4, 4, 1});
    auto& thrower = wall.add_component<Wall_finish_direction>();
    auto& after = wall.add_component<Contact_recorder>();
    EXPECT_EQ(thrower.Force_diretion, 1000);
    // The default of 1000 is checked first and then lowered: 40 over a mass of 2 gives a throw of
    // 20 a second, slow enough to follow.
    thrower.Force_diretion = 40;
    Scene_object& finish = w.object("Finish");
    finish.transform().set_position({3, 10, 9});
    thrower.Finish_point = finish;
    Scene_object& rock = loose_ball("Rock", {0, 0, 0}, {0, 0, 20}, 2);
    Vec3 at, velocity;
    after.action = [&](const Contact_recorder::Event& e) {
        // The position is taken in the same report as the velocity, because the direction of the
        // throw depends on where the ball is at that moment.
        at = rock.transform().position();
        velocity = rock.get_component<Rigid_body>()->velocity();
    };
    w.step_seconds(0.5f, k_step);
    ASSERT_EQ(after.count(Kind::collision_enter, "Rock"), 1);
    // The direction is normalized, so the distance to the finish does not change the speed, and
    // the earlier 20 along z does not survive in the result.
    const Vec3 expected = (finish.transform().position() - at).normalized() * (40.0f / 2);
    EXPECT_NEAR(velocity.x, expected.x, 1e-4f);
    EXPECT_NEAR(velocity.y, expected.y, 1e-4f);
    EXPECT_NEAR(velocity.z, expected.z, 1e-4f);
    EXPECT_GT(rock.transform().position().y, 3) << "on its way to the finish";
}

// The finish point is a child of the ball at its centre: the touch is exactly at the point.
TEST_F(Course, ABodyThatTouchesAFinishDirectionWallAtTheFinishPointIsStoppedNotThrown) {
    Scene_object& wall = static_box(w, "Wall", {0, 0, 5}, {4, 4, 1});
    auto& thrower = wall.add_component<Wall_finish_direction>();
    auto& after = wall.add_component<Contact_recorder>();
    Scene_object& rock = loose_ball("Rock", {0, 0, 0}, {0, 0, 20});
    // The point moves with the ball, so the vector from ball to finish has zero length and offers
    // no direction to throw in.
    thrower.Finish_point = w.engine().create_child(rock, "Finish");
    // The second pair covers the other case without a direction, a wall whose Finish_point was
    // never set. The walls span x from -2 to 2 and from 2.5 to 3.5, so each ball meets only its
    // own.
    Scene_object& pebble = loose_ball("Pebble", {3, 0, 0}, {0, 0, 20});
    Scene_object& plain = static_box(w, "Plain_wall", {3, 0, 5}, {1, 4, 1});
    auto& without_point = plain.add_component<Wall_finish_direction>();
    auto& plain_after = plain.add_component<Contact_recorder>();
    EXPECT_FALSE(without_point.Finish_point);
    std::vector<Vec3> seen;
    // Both recorders fill one list. Both velocities are expected to be zero, so it does not matter
    // which ball arrives first.
    auto record = [&](const Contact_recorder::Event& e) {
        seen.push_back(e.collision.rigid_body->velocity());
    };
    after.action = record;
    plain_after.action = record;

    w.step_seconds(1, k_step);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], Vec3{});
    EXPECT_EQ(seen[1], Vec3{}) << "without a finish point a struck body is only stopped";
    // A later check that nothing throws the balls afterwards; the limit of 1 allows for small
    // leftover motion.
    for (Scene_object* o : {&rock, &pebble})
        EXPECT_LT(o->get_component<Rigid_body>()->velocity().length(), 1) << o->name();
}

TEST_F(Course, TheDeathZoneKillsACharacterAndRemovesAProp) {
    physics(w).set_gravity({0, -9.81f, 0});
    // The zone's top is at -9.5, a fall of about 1.4 s from height 0, so the 3 s stepped below are
    // enough for all three objects.
    static_box(w, "Abyss", {0, -10, 0}, {40, 1, 40}).add_component<Death_zone>();
    Scene_object& walker_object = w.inactive_object("Walker");
    walker_object.transform().set_position({0, 0, 0});
    walker_object.add_component<Capsule_collider>();
    auto& walker = walker_object.add_component<Walker>();
    walker_object.set_active(true);
    // The reference turns false once its object is destroyed, so it can be tested afterwards where
    // a plain C++ reference could not.
    Ref<Scene_object> walker_ref = walker_object;
    Scene_object& ghost_object = w.inactive_object("Ghost");
    ghost_object.transform().set_position({5, 0, 0});
    ghost_object.add_component<Sphere_collider>();
    auto& ghost = ghost_object.add_component<Health>();
    // Set while the object is still inactive, so the health wakes with the flag in place. The zone
    // still takes its Health_active to 0, but Alive_bool stays true.
    ghost.No_death_bool = true;
    ghost_object.add_component<Rigid_body>();
    ghost_object.set_active(true);
    Ref<Scene_object> prop = loose_ball("Crate", {-5, 0, 0}, {});

    w.step_seconds(3, k_step);
    ASSERT_TRUE(walker.Health_script);
    EXPECT_FALSE(walker.Health_script->Alive_bool);
    EXPECT_EQ(walker.Health_script->Health_active, 0);
    EXPECT_TRUE(walker_ref) << "a dead character stays in the scene";
    EXPECT_TRUE(ghost.Alive_bool) << "an undying health survives";
    EXPECT_EQ(ghost.Health_active, 0);
    EXPECT_FALSE(prop) << "a prop without a health is removed";
}

TEST_F(Course, EnteringTheFinishTwiceEndsTheRunOnceAndPlaysItsEffectsEachTime) {
    Scene_object& gate = trigger_box(w, "Finish", {0, 0, 5}, {4, 4, 1});
    auto& finish = gate.add_component<Finish_trigger>();
    EXPECT_TRUE(finish.PS_array.empty());
    EXPECT_TRUE(finish.Obj_finish_list.empty());
    // Listens to the gate's own Event and notes whether the run had already ended at that moment.
    auto& counter = w.object("Listener").add_component<Call_counter>();
    counter.probe = [&] { return level.game->End_game_bool; };
    finish.Event.add_listener(&counter, &Call_counter::Count);
    std::vector<Particle_effect*> effects;
    for (const char* name : {"Confetti", "Sparks"}) {
        Scene_object& o = w.inactive_object(name);
        auto& effect = o.add_component<Particle_effect>();
        // The effect plays only when told to and emits nothing but one burst of three particles at
        // time 0. With 0.1 s of duration and 0.1 s of lifetime it is over long before the
        // one-second check.
        effect.play_on_awake = false;
        effect.looping = false;
        effect.duration = 0.1f;
        effect.start_lifetime = 0.1f;
        effect.emission_rate = 0;
        effect.bursts = {{0, 3}};
        o.set_active(true);
        effects.push_back(&effect);
    }
    // The empty reference in the middle must be skipped without keeping the effect after it from
    // playing.
    finish.PS_array = {effects[0], Ref<Particle_effect>{}, effects[1]};
    auto& end_counter = w.object("End_listener").add_component<Call_counter>();
    // Together with the other probe this pins the order on entry: the gate's Event, then the end
    // of the run, then the effects.
    end_counter.probe = [&] { return effects[0]->is_playing(); };
    Game_administrator::End_game_event().add_listener(&end_counter, &Call_counter::Count);
    // Stops on the very frame in which the awaited call came, while the short effects are still
    // playing, and gives up after 100 frames. A failed ASSERT_EQ in here leaves only the lambda,
    // so the test itself goes on.
    auto step_until_finished = [&](int calls) {
        for (int i = 0; i < 100 && counter.calls < calls; ++i) w.step_frames(1, k_step);
        ASSERT_EQ(counter.calls, calls);
    };

    Scene_object& runner = figure({0, 0, 0}, {0, 0, 10});
    for (Particle_effect* e : effects) EXPECT_FALSE(e->is_playing());
    step_until_finished(1);
    EXPECT_EQ(counter.probed, std::vector<bool>{false}) << "Event comes before the end";
    EXPECT_EQ(end_counter.probed, std::vector<bool>{false}) << "the effects come after it";
    EXPECT_TRUE(level.game->End_game_bool);
    for (Particle_effect* e : effects) EXPECT_TRUE(e->is_playing());
    // By the end of this second the runner has flown out of the far side of the gate, so placing
    // it back at the start makes a fresh entry.
    w.step_seconds(1, k_step);
    for (Particle_effect* e : effects) EXPECT_FALSE(e->is_playing()) << "played and done";
    EXPECT_EQ(counter.calls, 1);

    // Only the position is reset; the runner keeps its speed of 10 and flies in again.
    runner.transform().set_position({0, 0, 0});
    step_until_finished(2);
    EXPECT_EQ(end_counter.calls, 1) << "the run ended once";
    for (Particle_effect* e : effects) EXPECT_TRUE(e->is_playing()) << "played again";

    // The canvases are looked at only after three more seconds, which also shows that the second
    // entry did not turn the win into a loss.
    w.step_seconds(3, k_step);
    EXPECT_TRUE(level.win_canvas->active_self()) << "as a win";
    EXPECT_FALSE(level.lose_canvas->active_self());
}

TEST_F(Course, TheFinishLetsThroughListedObjectsAndBodiesWithoutTheFlightControl) {
    Scene_object& gate = trigger_box(w, "Finish", {0, 0, 5}, {8, 4, 1});
    auto& finish = gate.add_component<Finish_trigger>();
    auto& counter = w.object("Listener").add_component<Call_counter>();
    finish.Event.add_listener(&counter, &Call_counter::Count);
    Scene_object& listed = figure({-2, 0, 0}, {0, 0, 10});
    // The listed object carries a Player_control, so only the list keeps it from ending the run.
    // The empty first entry must neither match nor break the search.
    finish.Obj_finish_list = {Ref<Scene_object>{}, listed};
    // The rock is not in the list; it passes because it has no Player_control.
    loose_ball("Rock", {2, 0, 0}, {0, 0, 10});
    w.step_seconds(1, k_step);
    EXPECT_EQ(counter.calls, 0);
    EXPECT_FALSE(level.game->End_game_bool);
}

// The figure falls through a floor's trigger (steering off) into a trampoline's trigger.
TEST_F(Course, ObjectsRaiseTheirFeedbackEventOnceWhenTheyActOnTheFigure) {
    // Puts the component under test on the given object and returns that component's event, so one
    // loop can handle four unrelated types. The explicit reference return type is essential: a
    // lambda without it would deduce Event by value and the listener would go onto a copy.
    struct Case {
        const char* name;
        std::function<Event&(Scene_object&)> add;
    };
    const Case cases[] = {
        {"trampoline", [](Scene_object& o) -> Event& { return o.add_component<Trampoline>().Push_event; }},
        {"wall", [](Scene_object& o) -> Event& { return o.add_component<Wall_finish>().Stop_event; }},
        {"boost wall",
         [](Scene_object& o) -> Event& { return o.add_component<Wall_finish_direction>().Throw_event; }},
        {"death zone", [](Scene_object& o) -> Event& { return o.add_component<Death_zone>().Kill_event; }},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own lane 20 units along x, far wider than the 6-unit walls, so bodies
        // left over from one case do not disturb the next.
        x += 20;
        Scene_object& wall = static_box(w, c.name, {x, 0, 5}, {6, 4, 1});
        // The counter sits on the wall, so it outlives the striking bodies even in the case that
        // removes props.
        auto& heard = wall.add_component<Call_counter>();
        c.add(wall).add_listener(&heard, &Call_counter::Count);

        loose_ball("Rock", {x, 0, 0}, {0, 0, 20});
        w.step_seconds(1, k_step);
        EXPECT_EQ(heard.calls, 0) << "a loose body is no event";

        // Two parts of one figure strike together, as a rag-doll's limbs do.
        Scene_object& body = figure({x - 1, 0, 0}, {0, 0, 20});
        // The limb has no Player_control of its own and belongs to the figure only as a child of
        // its body. Level with the body in z and equally fast, it reaches the wall at the same
        // time.
        Scene_object& limb = ball(w, "Limb", {x + 1, 0, 0}, 0.25f);
        limb.transform().set_parent(&body.transform());
        limb.get_component<Rigid_body>()->set_velocity({0, 0, 20});
        w.step_seconds(1, k_step);
        EXPECT_EQ(heard.calls, 1) << "one event for the figure, however many parts strike";
    }
}

TEST_F(Course, ASlowMotionZoneSlowsTheRunForItsDurationOnceTheFigureEnters) {
    std::vector<bool> told;
    // Keeps every value it is told in order, so the test can see both the switch on and the switch
    // off, and any surplus call.
    struct Listener : Behaviour {
        std::vector<bool>* out = nullptr;
        void Heard(bool on) { out->push_back(on); }
    };
    auto& listener = w.object("Listener").add_component<Listener>();
    listener.out = &told;
    level.game->Time_dilation_d.add(&listener, &Listener::Heard);
    Scene_object& zone = trigger_box(w, "Zone", {0, 0, 5}, {4, 4, 2});
    auto& slow = zone.add_component<Slow_motion_zone>();
    EXPECT_FLOAT_EQ(slow.Duration, 0.6f);

    loose_ball("Rock", {0, 0, 0}, {0, 0, 20});
    // The main body stays at x = 30 outside the zone while its child limb flies through. The
    // limb's parent carries the flight control, so the zone must look at the entering object
    // itself.
    Scene_object& far_body = figure({30, 0, 0}, {});
    Scene_object& limb = ball(w, "Limb", {0, 0, 0}, 0.25f);
    limb.transform().set_parent(&far_body.transform());
    limb.get_component<Rigid_body>()->set_velocity({0, 0, 20});
    w.step_seconds(1, k_step);
    EXPECT_TRUE(told.empty()) << "only the figure's main body, as the finish counts it";

    // The zone's near face is at z = 4, which the ball reaches after 3.75 / 20, or about 0.19 s.
    // With a Duration of 0.6 the end falls near 0.8 s, between the two checks.
    figure({0, 0, 0}, {0, 0, 20});
    w.step_seconds(0.5f, k_step);  // enters at about 0.2 s
    EXPECT_EQ(told, std::vector<bool>{true});
    EXPECT_TRUE(level.game->Find_out_time_dilation_bool());
    w.step_seconds(0.5f, k_step);  // 0.6 s after the entry
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
    EXPECT_FALSE(level.game->Find_out_time_dilation_bool());

    // A fresh figure enters the same zone, and the list must still hold only the first on and off
    // pair.
    figure({0, 0, -2}, {0, 0, 20});
    w.step_seconds(1, k_step);
    EXPECT_EQ(told.size(), 2u) << "once per scene";
}

TEST_F(Course, AFloorTakesTheSteeringAwayAndATrampolineGivesItBack) {
    physics(w).set_gravity({0, -9.81f, 0});
    // The floor's trigger spans heights 5.5 to 6.5 and the pad's -0.5 to 0.5, so a body falling
    // from 9 passes first one and then the other.
    trigger_box(w, "Floor", {0, 6, 0}, {4, 1, 4}).add_component<Floor>();
    trigger_box(w, "Pad", {0, 0, 0}, {4, 1, 4}).add_component<Trampoline>();
    Scene_object& runner = figure({0, 9, 0}, {});
    auto& control = *runner.get_component<Player_control>();
    Scene_object& rock = loose_ball("Rock", {0, 9, 0.5f}, {});
    // The rock starts with its steering off and its control disabled, so a final true can only
    // come from a trigger that reaches a disabled component.
    rock.add_component<Player_control>().Control_bool = false;
    rock.get_component<Player_control>()->set_enabled(false);

    bool off_between = false;
    for (int i = 0; i < 100 && runner.transform().position().y > 0.5f; ++i) {
        w.step_frames(1, k_step);
        // Samples only the stretch between the two triggers. The flag gathers over the frames, so
        // one sample with the steering off is enough.
        if (runner.transform().position().y < 5 && runner.transform().position().y > 1.5f)
            off_between |= !control.Control_bool;
    }
    EXPECT_TRUE(off_between) << "the floor cleared the steering";
    // A few more frames take both bodies properly into the pad's trigger, whose upper face the
    // loop's limit just touches.
    w.step_frames(5, k_step);
    EXPECT_TRUE(control.Control_bool) << "the trampoline's trigger gave it back";
    EXPECT_TRUE(rock.get_component<Player_control>()->Control_bool)
        << "a disabled flight control is still the figure's";
}

TEST_F(Course, ABystanderGoesLimpWhenTheFigureEntersItsTrigger) {
    Scene_object& bystander = trigger_box(w, "Bystander", {0, 0, 5}, {2, 2, 1});
    auto& human = bystander.add_component<Human_object>();
    auto& ragdoll = bystander.add_component<Ragdoll_active>();
    human.Ragdoll_script = ragdoll;
    Scene_object& other = trigger_box(w, "Other", {3, 0, 5}, {2, 2, 1});
    auto& other_ragdoll = other.add_component<Ragdoll_active>();
    // A second bystander gets the figure while the first gets the rock, so the two outcomes can be
    // compared after the same second. The triggers are 2 wide and 3 apart and do not overlap.
    other.add_component<Human_object>().Ragdoll_script = other_ragdoll;
    // This one has no Ragdoll_script. A figure flies through it too, and the test only needs that
    // to pass without a failure.
    trigger_box(w, "Unwired", {-3, 0, 5}, {2, 2, 1}).add_component<Human_object>();

    loose_ball("Rock", {0, 0, 0}, {0, 0, 10});
    figure({3, 0, 0}, {0, 0, 10});
    figure({-3, 0, 0}, {0, 0, 10});
    w.step_seconds(1, k_step);
    EXPECT_FALSE(ragdoll.Active_bool) << "a loose body does not trigger a bystander";
    EXPECT_TRUE(other_ragdoll.Active_bool);
}

TEST(Finish_human, EndSetsTheControllersEndParameter) {
    Test_world w;
    Scene_object& o = w.object("Winner");
    auto& anim = o.add_component<Animator>();
    anim.add_state("Idle");
    anim.add_bool("End");
    auto& human = o.add_component<Finish_human>();
    // Called before Anim is set: End must do nothing then, although an Animator sits on the same
    // object.
    human.End();
    EXPECT_FALSE(anim.get_bool("End")) << "no controller set";
    human.Anim = anim;
    human.End();
    EXPECT_TRUE(anim.get_bool("End"));
}

TEST(Course_types, CourseObjectsReadFromSceneData) {
    Asset_folder folder;
    Scene_loader loader(game_registry(), folder.paths());
    // References are given by object name, and the loader picks the component that fits the field:
    // "Winner" serves as an Animator for Anim and as a Ragdoll_active for Ragdoll_script, in both
    // cases on the object itself.
    Scene_read r = loader.read_scene_text(R"({"name": "T", "objects": [
        {"name": "Goal", "position": [0, 0, 50]},
        {"name": "Effect", "components": [{"type": "Particle_effect", "play_on_awake": false}]},
        {"name": "Coin", "components": [{"type": "Object_kick_money", "Money": 5}]},
        {"name": "Pad", "components": [{"type": "Trampoline", "Force_pushing": 300}]},
        {"name": "Wall", "components": [{"type": "Wall_finish_direction", "Finish_point": {"ref": "Goal"}},
                                        {"type": "Wall_finish"}, {"type": "Floor"}, {"type": "Death_zone"}]},
        {"name": "Finish", "components": [{"type": "Finish_trigger",
            "PS_array": [{"ref": "Effect"}], "Obj_finish_list": [{"ref": "Coin"}],
            "Event": [{"object": "Winner", "component": "Finish_human", "method": "End"}]}]},
        {"name": "Winner", "components": [{"type": "Animator", "states": ["Idle"], "bools": ["End"]},
            {"type": "Finish_human", "Anim": {"ref": "Winner"}},
            {"type": "Ragdoll_active"},
            {"type": "Human_object", "Ragdoll_script": {"ref": "Winner"}}]}]})",
                                          "T.json");
    // Has to be an assert, because the scene is dereferenced right below.
    ASSERT_TRUE(r.ok()) << to_string(r.errors);
    Test_world w;
    Scene& s = loader.build(w.engine(), *r.scene);
    auto* coin = component_at<Object_kick_money>(s, "Coin");
    EXPECT_EQ(coin->Money, 5);
    EXPECT_TRUE(coin->Active);
    EXPECT_EQ(component_at<Trampoline>(s, "Pad")->Force_pushing, 300);
    auto* wall = component_at<Wall_finish_direction>(s, "Wall");
    EXPECT_EQ(wall->Finish_point.get(), find_by_path(s, "Goal"));
    // The data leaves this field out, so the type's default has to stand.
    EXPECT_EQ(wall->Force_diretion, 1000);
    auto* finish = component_at<Finish_trigger>(s, "Finish");
    ASSERT_EQ(finish->PS_array.size(), 1u);
    EXPECT_EQ(finish->PS_array[0].get(),
              find_by_path(s, "Effect")->get_component<Particle_effect>());
    ASSERT_EQ(finish->Obj_finish_list.size(), 1u);
    EXPECT_EQ(finish->Obj_finish_list[0].get(), find_by_path(s, "Coin"));
    auto* human = component_at<Human_object>(s, "Winner");
    EXPECT_EQ(human->Ragdoll_script.get(), component_at<Ragdoll_active>(s, "Winner"));

    // Raised by hand, without any body entering, to show that the object, component and method
    // names in the data were bound to a real call.
    finish->Event.invoke();
    EXPECT_TRUE(component_at<Animator>(s, "Winner")->get_bool("End"))
        << "the finish's event reaches the figure at the finish";
}

}  // namespace

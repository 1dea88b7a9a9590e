/*
 * Drives one enemy through a small physics world in fixed steps and checks how it finds, follows,
 * attacks and backs away from a player. A scene is built with the enemy inactive, so its fields
 * can still be set; it is then started by a frame too short for physics, and only after that
 * advanced step by step. The first physics step brings the player into the detection volume and
 * the second gives the first sighting and decision, which is why many tests take two steps before
 * they check anything. The tests read the outcome from the target, the attack flag, the agent and
 * the handle of the running routine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "characters/ai_enemy_standart.h"
#include "characters/health.h"
#include "platform/base/log.h"
#include "platform/navigation/nav_surface.h"
#include "support/physics_builders.h"
#include "support/fixed_step.h"

using namespace platform;
using namespace test_support;

namespace {

using test_support::k_step;

// Yaw 0 points along +z, positive yaw turns toward +x and positive pitch goes up. The direction
// has length 1 before scaling, so the angles never change the distance: at_angles(1.5, 10, 0) is
// about (0.26, 0, 1.48).
Vec3 at_angles(float distance, float yaw_deg, float pitch_deg) {
    const float yaw = yaw_deg * k_deg_to_rad, pitch = pitch_deg * k_deg_to_rad;
    return Vec3{std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)} *
           distance;
}

// An enemy at the origin facing +z with a detection sphere, a kinematic body, a Health, an
// animation controller with the "Attack" flag and a navigation agent; and a player to find.
struct Enemy_scene {
    // The log switch is global, so the destructor turns it back on for later tests. Copying is
    // deleted because the pointers below refer to objects in this scene's own world.
    Enemy_scene() { set_log_to_stderr(false); }
    ~Enemy_scene() { set_log_to_stderr(true); }
    Enemy_scene(const Enemy_scene&) = delete;
    Enemy_scene& operator=(const Enemy_scene&) = delete;

    // The enemy stays inactive until start(), so a test can still change its speed or attack
    // distance through the returned reference. The sight argument is the radius of the trigger
    // sphere, and anything farther away goes unseen.
    AI_enemy_standart& make_enemy(Vec3 position = {}, float sight = 6) {
        Scene_object& o = w.inactive_object("Enemy");
        o.transform().set_position(position);
        o.add_component<Rigid_body>().set_kinematic(true);
        o.add_component<Capsule_collider>();
        auto& volume = o.add_component<Sphere_collider>();
        volume.set_radius(sight);
        volume.set_trigger(true);
        health = &o.add_component<Health>();
        anim = &o.add_component<Animator>();
        anim->add_state("Idle", 1, true);
        anim->add_bool("Attack");
        agent = &o.add_component<Nav_agent>();
        Scene_object& head = w.engine().create_child(o, "Head");
        head.transform().set_local_position({0, 0.5f, 0});
        enemy = &o.add_component<AI_enemy_standart>();
        enemy->NavMeshAgent_ = agent;
        enemy->Head = &head;
        enemy->Distance_attack = 2;
        enemy->Anim = anim;
        return *enemy;
    }
    // The tag decides whether the enemy takes this object as a target. The player pointer follows
    // the latest call.
    Scene_object& make_player(Vec3 position, const char* tag = "Player") {
        Scene_object& o = w.object("Player");
        o.set_tag(tag);
        o.transform().set_position(position);
        o.add_component<Rigid_body>().set_kinematic(true);
        o.add_component<Sphere_collider>().set_radius(0.2f);
        player = &o;
        return o;
    }
    // Call this after make_enemy() and after any field changes. Since no physics runs yet, a test
    // can still act between the start and the first sighting, for example by killing the enemy.
    void start() {
        enemy->object().set_active(true);
        w.step_frames(1, 0.001f);  // starts, no physics step yet
    }
    void physics_steps(int n) { w.step_frames(n, k_step); }
    bool attacking() const { return anim->get_bool("Attack"); }
    // Counts the routines of the whole world, so a test expecting 0 or 1 also relies on nothing
    // else in the scene running one.
    size_t routines() { return w.engine().scheduler().running_routines(); }

    Log_capture log;
    Test_world w;
    AI_enemy_standart* enemy = nullptr;
    Health* health = nullptr;
    Animator* anim = nullptr;
    Nav_agent* agent = nullptr;
    Scene_object* player = nullptr;
};

// Gives each TEST_F direct use of the scene's members. The table tests create an Enemy_scene for
// each case instead, so no target, pose or routine carries over to the next row.
struct Enemy_world : ::testing::Test, Enemy_scene {};

TEST_F(Enemy_world, StartHandsTheSpeedToTheAgent) {
    make_enemy().Speed_movement = 2.5f;
    start();
    EXPECT_FLOAT_EQ(agent->speed, 2.5f);
    EXPECT_FLOAT_EQ(enemy->Speed_movement_default, 2.5f);
    EXPECT_FALSE(enemy->Target);
    EXPECT_EQ(routines(), 0u) << "idle until a target is found";
}

TEST(Enemy_decisions, DecisionTable) {
    // Attack distance 2, the enemy upright at the origin facing +z.
    struct Case {
        const char* name;
        Vec3 target;
        bool attacks;
        float enemy_yaw = 0;
    };
    // The limits on distance and sideways angle are inclusive: 2 and 10 degrees attack, while 2.02
    // and 10.001 degrees do not. The angle rows use distance 1.5, inside the attack distance but
    // outside the back-off range, so only the angle decides. The last rows turn the enemy instead
    // of moving the target, which shows that the angle is measured from its facing.
    const Case cases[] = {
        {"at the attack distance, straight ahead", {0, 0, 2}, true},
        {"just beyond the attack distance", {0, 0, 2.02f}, false},
        {"10 degrees to the side", at_angles(1.5f, 10, 0), true},
        {"10.001 degrees to the side", at_angles(1.5f, 10.001f, 0), false},
        {"10 degrees to the other side", at_angles(1.5f, -10, 0), true},
        {"9 degrees above the horizontal", at_angles(1.5f, 0, 9), true},
        {"11 degrees above the horizontal", at_angles(1.5f, 0, 11), false},
        {"11 degrees below the horizontal", at_angles(1.5f, 0, -11), false},
        {"behind", {0, 0, -1}, false},
        // The enemy turned instead, the target straight ahead.
        {"enemy turned 10 degrees", {0, 0, 1.5f}, true, 10},
        {"enemy turned 10 degrees the other way", {0, 0, 1.5f}, true, -10},
        {"enemy turned 10.001 degrees", {0, 0, 1.5f}, false, 10.001f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Enemy_scene world;
        world.make_enemy().transform().set_euler_angles({0, c.enemy_yaw, 0});
        world.make_player(c.target);
        world.start();
        world.physics_steps(2);  // enter, then the first stay in view
        EXPECT_EQ(world.enemy->Target.get(), world.player);
        EXPECT_EQ(world.attacking(), c.attacks);
        // Attacking and walking exclude each other: the agent is stopped exactly when the attack
        // flag is set.
        EXPECT_EQ(world.agent->is_stopped, c.attacks);
        if (!c.attacks) {
            EXPECT_EQ(world.agent->destination(), c.target) << "walks toward it";
        }
    }
}

// The bearing is 5 degrees to the side and 12 up. Turning about the vertical axis can remove the 5
// but not the 12, which stays beyond the limit. At 0.02 s a step, 150 steps last 3 s and cover
// several of the 0.4 s decisions.
TEST_F(Enemy_world, ATargetHighAboveIsNeverAttackedBecauseTheTurnIsFlat) {
    make_enemy();
    make_player(at_angles(1.5f, 5, 12));
    start();
    physics_steps(2);
    for (int i = 0; i < 150; ++i) {
        physics_steps(1);
        ASSERT_FALSE(attacking()) << "step " << i;
    }
    EXPECT_NEAR(enemy->transform().up().y, 1.0f, 1e-6f) << "stays upright";
}

TEST_F(Enemy_world, AnAttackTurnsByAtMostEightTenthsOfADegreeAStep) {
    make_enemy();
    // 8 degrees sideways and 5 up make a total of about 9.4 degrees, still inside the 10 degree
    // limit, so the attack begins at once and the turn can be watched from its first step.
    make_player(at_angles(1.5f, 8, 5));  // a little above: the turn stays flat
    start();
    physics_steps(2);
    ASSERT_TRUE(attacking());
    // The argument order x, z makes 0 mean +z and positive mean toward +x, matching at_angles().
    auto yaw = [&] {
        const Vec3 f = enemy->transform().forward();
        return std::atan2(f.x, f.z) * k_rad_to_deg;
    };
    EXPECT_NEAR(yaw(), 0.8f, 1e-3f);
    physics_steps(1);
    EXPECT_NEAR(yaw(), 1.6f, 1e-3f);
    // At 0.8 degrees a step, 22 steps would reach 17.6, so stopping at 8 shows that the last step
    // is shortened rather than overshooting.
    physics_steps(20);
    EXPECT_NEAR(yaw(), 8.0f, 1e-3f) << "lands on the target's bearing";
    EXPECT_NEAR(enemy->transform().up().y, 1.0f, 1e-6f) << "upright";
}

TEST(Enemy_decisions, BacksOffOnlyStrictlyBelowSixTenthsOfTheAttackDistance) {
    struct Case {
        float distance;
        bool backs_off;
    };
    // 0.6 of the attack distance 2 is 1.2f, exactly as the enemy computes it.
    for (Case c : {Case{1.19f, true}, Case{1.2f, false}, Case{1.5f, false}}) {
        SCOPED_TRACE(c.distance);
        Enemy_scene world;
        // At speed 0.5 and a step of 0.02 s, one back-off moves the enemy by 0.01 along -z. Two
        // physics steps contain just one such move, because the first only registers the player
        // entering.
        world.make_enemy().Speed_movement = 0.5f;
        world.make_player({0, 0, c.distance});
        world.start();
        world.physics_steps(2);
        ASSERT_TRUE(world.attacking());
        // Speed_movement x the frame: the physics step, since the decision ran in it.
        EXPECT_NEAR(world.enemy->transform().position().z, c.backs_off ? -0.5f * k_step : 0.0f,
                    1e-6f);
        EXPECT_EQ(world.enemy->transform().position().x, 0.0f) << "straight back";
    }
}

TEST(Enemy_decisions, OnlyLayerEightHidesThePlayer) {
    for (int layer : {8, 3}) {
        SCOPED_TRACE(layer);
        Enemy_scene world;
        world.make_enemy();
        world.make_player({0, 0, 4});
        // The wall spans y from -1 to 2 and x from -1.5 to 1.5 at z = 2, so it covers the whole
        // straight line between the enemy and the player at z = 4. Only its layer differs between
        // the two runs.
        Scene_object& wall = static_box(world.w, "Wall", {0, 0.5f, 2}, {3, 3, 0.2f});
        wall.set_layer(layer);
        world.start();
        world.physics_steps(10);
        EXPECT_EQ(static_cast<bool>(world.enemy->Target), layer != 8);
    }
}

TEST_F(Enemy_world, ATargetStaysTrackedBehindAnyObstacle) {
    make_enemy();
    make_player({0, 0, 4});
    start();
    physics_steps(2);
    ASSERT_EQ(enemy->Target.get(), player);
    // The wall goes up only after the target has been found. The player's new place at x = 1 is
    // still behind it, as the line from the enemy crosses z = 2 at about x = 0.5, so the new
    // destination has to come from the routine already running and not from a fresh sighting.
    static_box(w, "Wall", {0, 0.5f, 2}, {3, 3, 0.2f}).set_layer(8);
    player->transform().set_position({1, 0, 4});
    physics_steps(25);  // past the next 0.4 s decision
    EXPECT_EQ(enemy->Target.get(), player);
    EXPECT_EQ(agent->destination(), (Vec3{1, 0, 4})) << "still followed out of sight";
}

// Each sighting replaces the tracking routine, so the old one must be stopped as the new one
// starts. Otherwise the count would grow with every step in view.
TEST_F(Enemy_world, OneRoutineHoweverLongThePlayerStaysInView) {
    make_enemy();
    make_player({0, 0, 4});
    start();
    physics_steps(2);
    Routine_handle first = enemy->Coroutine_target;
    for (int i = 0; i < 250; ++i) {  // five seconds in view
        physics_steps(1);
        ASSERT_EQ(routines(), 1u) << "frame " << i;
    }
    EXPECT_NE(enemy->Coroutine_target, first) << "restarted by every sighting";

    // Out of the volume the last routine goes on deciding every 0.4 s.
    player->transform().set_position({0, 0, 30});
    // These steps let the physics notice that the player has left the sphere of radius 6. From
    // then on no sighting replaces the handle, and the following 100 steps, 2 s, leave room for
    // about five decisions by the same routine.
    physics_steps(2);
    const Routine_handle last = enemy->Coroutine_target;
    physics_steps(100);
    EXPECT_EQ(enemy->Coroutine_target, last);
    EXPECT_TRUE(w.engine().scheduler().is_running(last));
    EXPECT_EQ(agent->destination(), (Vec3{0, 0, 30}));
}

TEST_F(Enemy_world, ADeadEnemyIgnoresThePlayer) {
    make_enemy();
    make_player({0, 0, 30});  // out of the volume
    start();
    // The enemy dies before it has ever seen the player, so a target found later could only come
    // from a sighting after death.
    health->Damage_add(100, nullptr);
    ASSERT_FALSE(health->Alive_bool);
    player->transform().set_position({0, 0, 4});
    physics_steps(20);
    EXPECT_FALSE(enemy->Target);
    EXPECT_EQ(routines(), 0u);
}

TEST_F(Enemy_world, AnEnemyKilledWhileTrackingKeepsItsRoutine) {
    make_enemy();
    make_player({0, 0, 4});
    start();
    physics_steps(2);
    // An unchanged handle shows that sightings no longer restart the routine, even though the
    // player stays in view for another second. Death does not stop the routine that was already
    // running.
    const Routine_handle tracking = enemy->Coroutine_target;
    health->Damage_add(100, nullptr);
    physics_steps(50);
    EXPECT_EQ(enemy->Coroutine_target, tracking) << "no new target once dead";
    EXPECT_TRUE(w.engine().scheduler().is_running(tracking));
}

TEST_F(Enemy_world, HitsTurnItOnlyOnANamedPlayerAttacker) {
    make_enemy();
    make_player({0, 0, 4});
    start();
    physics_steps(2);
    health->Damage_add(1, nullptr);
    EXPECT_EQ(enemy->Target.get(), player) << "an absent attacker changes nothing";

    // Another character, tagged as the player, strikes from out of view.
    Scene_object& other = w.inactive_object("Attacker");
    other.set_tag("Player");
    other.transform().set_position({0, 0, 40});
    other.add_component<Rigid_body>().set_kinematic(true);
    auto& attacker = other.add_component<AI_enemy_standart>();
    other.set_active(true);
    // No step runs between the hit and the checks, so both the switch of target and the new
    // destination have to happen inside this call.
    health->Damage_add(1, &attacker);
    EXPECT_EQ(enemy->Target.get(), &other);
    EXPECT_EQ(agent->destination(), (Vec3{0, 0, 40})) << "the first pass runs at once";

    // Tags other than "Player" are never taken.
    Scene_object& stranger = w.object("Stranger");
    stranger.transform().set_position({0, 0, 3});
    stranger.add_component<Rigid_body>().set_kinematic(true);
    stranger.add_component<Sphere_collider>().set_radius(0.2f);
    // The real player is still in view at z = 4, so the next sighting takes the target back from
    // the attacker, while the nearer stranger is passed over.
    physics_steps(3);
    EXPECT_EQ(enemy->Target.get(), player) << "the player, seen again, not the stranger";
}

TEST_F(Enemy_world, WalksARealMeshAroundAnObstacleAndAttacksThePlayer) {
    // The surface is filled in while its object is inactive, so shape, size and obstacle flag are
    // all set before it wakes.
    auto ground = [&](const char* name, Vec3 position, Nav_shape shape, Vec3 size, bool obstacle) {
        Scene_object& o = w.inactive_object(name);
        o.transform().set_position(position);
        auto& s = o.add_component<Nav_surface>();
        s.shape = shape;
        s.size = size;
        s.obstacle = obstacle;
        o.set_active(true);
    };
    ground("Floor", {}, Nav_shape::plane, {30, 0, 30}, false);
    ground("Block", {0, 1, 0}, Nav_shape::box, {6, 2, 1}, true);
    // The navigation obstacle only shapes the walkable area. This box gives physics a solid body
    // of the same size in the same place.
    static_box(w, "Block_collider", {0, 1, 0}, {6, 2, 1});

    // The sight radius of 15 covers the 10 units between enemy and player, so the chase starts
    // from the first sighting. The attack distance is then lowered from the 2 that make_enemy()
    // sets.
    make_enemy({0, 0, -5}, 15).Speed_movement = 3;
    enemy->Distance_attack = 1.5f;
    make_player({0, 0, 5});
    start();
    float widest = 0;
    bool attacked = false;
    // 600 steps are 12 s, enough for up to 36 units at speed 3, while the way round the block
    // takes about 12. The loop ends at the first attack, so the position read below is where that
    // attack began.
    for (int i = 0; i < 600 && !attacked; ++i) {
        physics_steps(1);
        widest = std::max(widest, std::fabs(enemy->transform().position().x));
        attacked = attacking();
    }
    ASSERT_TRUE(attacked);
    // The block is 6 wide and centred on x = 0, so its ends lie at 3 on either side. A straight
    // walk would keep x near 0.
    EXPECT_GT(widest, 3.0f) << "went round the block, not through it";
    const Vec3 at = enemy->transform().position();
    EXPECT_LE(distance(at, player->transform().position()), 1.5f + 1e-3f);
    EXPECT_TRUE(agent->is_stopped);
}

}  // namespace

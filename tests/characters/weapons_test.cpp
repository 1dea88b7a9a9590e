/*
 * Checks the ways of dealing damage: bullets, firearms, particle shots and damage volumes. The
 * fixture writes a bullet and a mark as template files, loads them, and offers helpers to shoot a
 * bullet, place a target with hit points and advance by physics steps. The tests set up a small
 * scene, step it long enough for contact to happen, then read hit points, marks, velocities or the
 * pool. A step is 0.02 s, so 50 steps make one second.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "characters/bullet.h"
#include "characters/firearm.h"
#include "characters/health.h"
#include "characters/ps_bullet.h"
#include "characters/trigger_damage.h"
#include "game/game_types.h"
#include "platform/base/log.h"
#include "platform/animation/animator.h"
#include "platform/math/rotation.h"
#include "platform/scene/object_pool.h"
#include "platform/scene/scene_loader.h"
#include "support/asset_folder.h"
#include "support/physics_builders.h"
#include "support/shipped_templates.h"
#include "support/fixed_step.h"

using namespace platform;
using namespace test_support;

namespace {

using test_support::k_step;

// A bullet of mass 1 without gravity (the push of 150 gives it 3 units per second) and a hit
// mark, as templates.
struct Weapon_world : ::testing::Test {
    // Members initialise in the order they are declared below, so assets exists before loader asks
    // for its paths.
    Weapon_world() : loader(game_registry(), assets.paths()) {
        assets.write_template("Test_mark", R"({ "name": "Mark" })");
        assets.write_template("Test_bullet", R"({ "name": "Shot", "components": [
            { "type": "Rigid_body", "mass": 1, "use_gravity": false },
            { "type": "Sphere_collider", "radius": 0.1 },
            { "type": "Bullet", "Body": { "ref": "Shot", "component": "Rigid_body" },
              "Shot_mark": { "template": "Test_mark" } } ] })");
        // Both files are written before either is read, since the bullet's template names the
        // mark's.
        mark = read("Test_mark");
        bullet = read("Test_bullet");
    }
    Template_ref read(const char* name) {
        std::vector<Load_error> errors;
        Template_ref t = loader.read_template(name, errors);
        EXPECT_TRUE(errors.empty()) << to_string(errors);
        return t;
    }
    // Instantiates directly and not through the pool; the bullet stays unarmed unless the test
    // calls Specify_settings.
    Bullet& shoot(Vec3 from, Quat facing = {}) {
        Scene_object* b = w.engine().instantiate(bullet, from, facing);
        return *b->get_component<Bullet>();
    }
    Health& target(const char* name, Vec3 at, int hit_points = 100) {
        Scene_object& o = body_box(w, name, at, {1, 2, 1});
        // A kinematic body is not moved by forces or hits, so the target stays where the test put
        // it.
        o.get_component<Rigid_body>()->set_kinematic(true);
        auto& h = o.add_component<Health>();
        h.Health_active = hit_points;
        return h;
    }
    Object_pool& pool() { return w.engine().subsystem<Object_pool>(); }
    void physics_steps(int n) { w.step_frames(n, k_step); }

    Asset_folder assets;
    Test_world w;
    Scene_loader loader;
    Template_ref mark, bullet;
};

TEST_F(Weapon_world, ABulletHurtsTheHealthItStrikesAndLeavesNoMark) {
    // The target is 1 deep, so its front is at z 1.5; at 3 units a second the bullet gets there in
    // about half a second, well within the 60 steps (1.2 s).
    Health& h = target("Enemy", {0, 0, 2});
    Ref<Scene_object> shot(&shoot({0, 0, 0}).object());
    physics_steps(60);
    EXPECT_EQ(h.Health_active, 90) << "Damage 10 by default";
    EXPECT_FALSE(shot) << "gone after its first collision";
    EXPECT_EQ(w.engine().find_object("Mark"), nullptr);
}

TEST_F(Weapon_world, ABulletMarksAWallJustOffItsFaceWithItsOwnSpin) {
    static_box(w, "Wall", {0, 0, 3}, {4, 4, 1});  // its face at z = 2.5 looks along -z
    // The two bullets fly 1 unit apart and meet the wall after 2.4 units, about 0.8 s or 40 steps.
    shoot({-0.5f, 0, 0});
    shoot({0.5f, 0, 0});
    physics_steps(60);
    std::vector<Scene_object*> marks;
    // Inactive objects are skipped, as the pool keeps its despawned ones in that state.
    for (auto& o : w.engine().active_scene()->objects())
        if (o->name() == "Mark" && o->active_in_hierarchy()) marks.push_back(o.get());
    ASSERT_EQ(marks.size(), 2u);
    for (Scene_object* m : marks) {
        const Transform& t = m->transform();
        EXPECT_NEAR(t.position().z, 2.495f, 2e-4f) << "0.005 off the face";
        EXPECT_NEAR(t.forward().z, -1.0f, 1e-5f) << "faces out of the wall";
        EXPECT_EQ(t.parent(), nullptr);
        EXPECT_TRUE(pool().owns(*m)) << "taken from the pool";
    }
    // Both forwards point the same way, so the angle between the up vectors is the difference in
    // spin.
    const float spin_between =
        angle_between(marks[0]->transform().up(), marks[1]->transform().up());
    EXPECT_GT(spin_between, 0.5f) << "each mark gets its own random spin about its forward axis";
    EXPECT_EQ(w.engine().find_object("Shot"), nullptr);
}

// The shipped bullet flies at 30 units a second with continuous collision, which stops it by a
// sweep a sphere radius short of the wall: its mark still sits just off the face.
TEST_F(Weapon_world, TheShippedFastBulletMarksAWallJustOffItsFace) {
    static_box(w, "Wall", {0, 0, 3}, {4, 4, 1});
    Shipped_templates shipped(game_registry());
    shipped.spawn(w, "bullet", {0.2f, 0.1f, 0});
    // At 30 units a second a step covers 0.6 units; 20 steps are time for 12 units, far more than
    // the way to the wall at 2.5.
    physics_steps(20);
    Scene_object* mark = w.engine().find_object("Shot_mark");
    ASSERT_TRUE(mark);
    EXPECT_NEAR(mark->transform().position().z, 2.495f, 2e-4f) << "the face at 2.5, 0.005 off it";
    EXPECT_NEAR(mark->transform().position().x, 0.2f, 1e-3f);
    EXPECT_NEAR(mark->transform().forward().z, -1.0f, 1e-5f) << "faces out of the wall";
}

TEST_F(Weapon_world, AnUnarmedBulletThatHitsNothingStaysAndAnArmedOneGoes) {
    // Turned by 90 degrees it flies along +x, where the test has placed nothing.
    Ref<Scene_object> stray(&shoot({0, 0, 0}, Quat::euler(0, 90, 0)).object());
    physics_steps(750);  // 15 s, beyond the default Time_destroy of 10
    EXPECT_TRUE(stray && stray->active_in_hierarchy());

    // Spawned from the pool and armed: back to the pool Time_destroy seconds later.
    Scene_object* pooled = pool().spawn(bullet, {0, 10, 0}, Quat{});
    ASSERT_TRUE(pooled);
    Bullet& b = *pooled->get_component<Bullet>();
    // Time_destroy is set before Specify_settings, which starts the countdown, so the shorter time
    // applies.
    b.Time_destroy = 1;
    w.step_frames(1, 0.001f);
    b.Specify_settings(3, 150);
    EXPECT_EQ(b.Damage, 3);
    // 49 steps are 0.98 s, just short of Time_destroy; with the 2 steps that follow it is 1.02 s.
    physics_steps(49);
    EXPECT_TRUE(pooled->active_self());
    physics_steps(2);
    EXPECT_FALSE(pooled->active_self()) << "despawned into the pool";
    EXPECT_EQ(pool().kept_count(bullet), 1u);
}

TEST_F(Weapon_world, ArmingStopsTheBulletThenPushesItAlongItsForward) {
    Bullet& b = shoot({0, 0, 0});
    physics_steps(5);
    Rigid_body& body = *b.Body;
    ASSERT_NEAR(body.velocity().z, 3.0f, 1e-4f);
    b.transform().set_rotation(Quat::euler(0, 90, 0));  // now facing +x
    // The new push alone would leave the 3 units per second along z in place, so the velocity has
    // to be cleared for the z check below to hold.
    b.Specify_settings(7, 300);
    physics_steps(1);
    EXPECT_NEAR(body.velocity().x, 6.0f, 1e-3f) << "300 N over one 0.02 s step on 1 kg";
    EXPECT_NEAR(body.velocity().z, 0.0f, 1e-4f) << "the old flight is gone";
    EXPECT_EQ(b.Damage, 7);
}

TEST_F(Weapon_world, AFirearmPutsABulletAtItsMuzzle) {
    Scene_object& gun = w.object("Gun");
    Scene_object& muzzle = w.engine().create_child(gun, "Muzzle");
    muzzle.transform().set_position({1, 2, 3});
    // A turn of -90 degrees makes the muzzle's forward -x, hence the velocity of -3 below.
    muzzle.transform().set_rotation(Quat::euler(0, -90, 0));
    auto& firearm = gun.add_component<Firearm>();
    firearm.Fire_point = &muzzle;
    firearm.Bullet_prefab = bullet;
    firearm.Fire();
    Scene_object* shot = w.engine().find_object("Shot");
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->transform().parent(), nullptr);
    EXPECT_EQ(shot->transform().position(), (Vec3{1, 2, 3}));
    physics_steps(2);
    EXPECT_NEAR(shot->get_component<Rigid_body>()->velocity().x, -3.0f, 1e-4f)
        << "pushes itself along the muzzle's forward when it starts";

    firearm.Bullet_prefab = Template_ref{};
    firearm.Fire();  // nothing to fire: nothing happens
    EXPECT_EQ(shot, w.engine().find_object("Shot"));
}

TEST_F(Weapon_world, ThreeParticleImpactsDealThreeHitsAndLeaveThreeMarks) {
    Health& enemy = target("Enemy", {3, 0, 0}, 10);
    static_box(w, "Rock", {0, 0, 3}, {2, 2, 1});
    auto make_gun = [&](const char* name, float yaw) -> PS_bullet& {
        // The guns are built inactive, so that the effect and the behaviour start with these
        // settings.
        Scene_object& o = w.inactive_object(name);
        o.transform().set_euler_angles({0, yaw, 0});
        auto& e = o.add_component<Particle_effect>();
        e.collision = true;
        e.emission_rate = 0;
        e.looping = false;
        // One burst of 3 particles at time 0, with no steady emission, no loop and no spread,
        // gives three impacts per gun.
        e.bursts = {{0, 3}};
        e.cone_angle = 0;
        e.start_speed = 10;
        auto& ps = o.add_component<PS_bullet>();
        ps.Shot_mark = mark;
        o.set_active(true);
        return ps;
    };
    PS_bullet& at_enemy = make_gun("Gun_1", 90);
    PS_bullet& at_rock = make_gun("Gun_2", 0);
    // 0.6 s at 10 units a second is 6 units, more than the 2.5 to either face.
    physics_steps(30);
    EXPECT_EQ(enemy.Health_active, 7) << "3 x Damage 1";
    EXPECT_EQ(at_enemy.Collider_event_list.size(), 3u);
    EXPECT_EQ(at_rock.Collider_event_list.size(), 3u);
    int marks = 0;
    for (auto& o : w.engine().active_scene()->objects()) {
        if (o->name() != "Mark") continue;
        ++marks;
        const Transform& t = o->transform();
        // Marks on the enemy lie at x 2.5 and those on the rock near x 0, so 1 separates them.
        const bool on_enemy = t.position().x > 1;
        // On the surface, no lift, facing along the surface normal.
        if (on_enemy) {
            EXPECT_NEAR(t.position().x, 2.5f, 1e-3f);
            EXPECT_NEAR(t.forward().x, -1.0f, 1e-5f);
        } else {
            EXPECT_NEAR(t.position().z, 2.5f, 1e-3f);
            EXPECT_NEAR(t.forward().z, -1.0f, 1e-5f);
        }
    }
    // Three on the enemy and three on the rock: unlike Bullet, PS_bullet marks a Health it hits as
    // well.
    EXPECT_EQ(marks, 6);
}

TEST_F(Weapon_world, ADamageVolumeSparesItsOwnerAndHurtsAgainOnReentry) {
    // The owner and the fist overlap from the first step, so the owner's check is not passed by
    // mere distance.
    Health& owner = target("Owner", {0, 0, 0});
    Scene_object& fist = trigger_box(w, "Fist", {0, 0, 0}, {1, 1, 1});
    auto& volume = fist.add_component<Trigger_damage>();
    volume.My_health = &owner;
    volume.Damage = 4;
    Health& other = target("Other", {5, 0, 0});
    physics_steps(5);
    EXPECT_EQ(owner.Health_active, 100) << "never its owner";

    // At x 0.5 the target's box, 1 wide, overlaps the fist, which reaches from -0.5 to 0.5.
    other.transform().set_position({0.5f, 0, 0});
    physics_steps(10);
    EXPECT_EQ(other.Health_active, 96) << "once per entry, staying does nothing more";
    other.transform().set_position({5, 0, 0});
    physics_steps(2);
    other.transform().set_position({0.5f, 0, 0});
    physics_steps(2);
    EXPECT_EQ(other.Health_active, 92) << "hurts again on re-entry";

    // The fist leaves and returns to make a new entry, now with no owner to spare: 100 - 4 = 96.
    volume.My_health = nullptr;
    fist.transform().set_position({0, 0, 10});
    physics_steps(2);
    fist.transform().set_position({0, 0, 0});
    physics_steps(2);
    EXPECT_EQ(owner.Health_active, 96) << "without an owner every Health is hurt";
}

TEST_F(Weapon_world, ABladeTiedToTheAttackStateHurtsThePlayerOncePerSwingAndNoOneElse) {
    Scene_object& enemy = w.engine().create_object("Enemy");
    auto& anim = enemy.add_component<Animator>();
    anim.add_state("Idle", 1, true);
    // The state lasts 0.6 s and repeats, and a repeat counts as a new swing.
    anim.add_state("Attack", 0.6f, true);
    Scene_object& blade = trigger_box(w, "Blade", {0, 0, 0}, {1, 1, 1});
    auto& volume = blade.add_component<Trigger_damage>();
    volume.Damage = 5;
    volume.Anim = &anim;
    volume.Attack_state = "Attack";
    volume.Player_only = true;
    Health& player = target("Leg", {0.5f, 0, 0});
    player.Player_bool = true;
    Health& other_enemy = target("Other_enemy", {-0.5f, 0, 0});

    // The targets enter the volume while it is idle, so a hit in the attack depends on the swing
    // and not on the moment of entry.
    physics_steps(50);  // one second inside the blade, idle
    EXPECT_EQ(player.Health_active, 100) << "a blade at rest hurts nothing";

    anim.play("Attack");
    physics_steps(25);  // 0.5 s: inside the first swing of 0.6 s
    EXPECT_EQ(player.Health_active, 95) << "one hit for the swing, however long it stays";
    physics_steps(10);  // 0.7 s: the second swing has begun
    EXPECT_EQ(player.Health_active, 90);
    EXPECT_EQ(other_enemy.Health_active, 100) << "enemies do not wound each other";

    anim.play("Idle");
    physics_steps(50);
    EXPECT_EQ(player.Health_active, 90) << "nothing once the attack is over";
    // Leaving the state and playing it again begins a swing at once, so 2 steps are enough for 90
    // to become 85.
    anim.play("Attack");
    physics_steps(2);
    EXPECT_EQ(player.Health_active, 85) << "a new attack is a new swing";
}

}  // namespace

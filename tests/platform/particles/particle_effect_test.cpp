/*
 * Checks how a Particle_effect emits, ages, stops and restarts its particles, by stepping a small
 * world and counting those alive. make_effect() adds the component to an inactive object and
 * applies the setup before waking it, because an effect plays on awake by default and would
 * otherwise start with the wrong settings. Rates and times are chosen so that the counts can be
 * worked out by hand: 30 a second for half a second gives 15 particles.
 */
#include <gtest/gtest.h>

#include "platform/particles/particle_effect.h"
#include "support/test_world.h"

using namespace platform;
using test_support::Test_world;

namespace {

// An effect set up fully before its object wakes, as a scene or template would give it.
Particle_effect& make_effect(Test_world& world, void (*setup)(Particle_effect&)) {
    auto& o = world.inactive_object("Effect");
    auto& e = o.add_component<Particle_effect>();
    // The setup is a plain function pointer, so the lambdas handed in can capture nothing from
    // their test.
    setup(e);
    o.set_active(true);
    return e;
}

TEST(Particle_effect, PlaysOnAwakeAndStopsWithItsObject) {
    Test_world world;
    auto& e = make_effect(world, [](Particle_effect& p) { p.emission_rate = 30; });
    EXPECT_TRUE(e.is_playing());
    world.step_seconds(0.5f);
    EXPECT_EQ(e.particle_count(), 15u);

    e.object().set_active(false);
    EXPECT_FALSE(e.is_playing());
    EXPECT_EQ(e.particle_count(), 0u) << "deactivation clears";
    e.object().set_active(true);
    EXPECT_TRUE(e.is_playing()) << "plays again each time its object comes back";

    auto& quiet = make_effect(world, [](Particle_effect& p) { p.play_on_awake = false; });
    world.step_seconds(0.5f);
    EXPECT_FALSE(quiet.is_playing());
    EXPECT_EQ(quiet.particle_count(), 0u);
}

TEST(Particle_effect, StopLetsParticlesLiveOutTheirLifetimeUnlessCleared) {
    Test_world world;
    auto& e = make_effect(world, [](Particle_effect& p) {
        p.emission_rate = 10;
        p.start_lifetime = 1;
    });
    world.step_seconds(0.5f);
    e.stop();
    EXPECT_FALSE(e.is_playing());
    EXPECT_FALSE(e.is_emitting());
    EXPECT_EQ(e.particle_count(), 5u);
    // Now at 0.9 s, even the oldest particle is within its one second of life. At 1.2 s the early
    // ones are gone, and by 1.7 s all are, since none was emitted after 0.5 s.
    world.step_seconds(0.4f);
    EXPECT_EQ(e.particle_count(), 5u) << "no new ones, the old ones still alive";
    EXPECT_TRUE(e.is_alive());
    world.step_seconds(0.3f);
    EXPECT_LT(e.particle_count(), 5u) << "the oldest have died";
    world.step_seconds(0.5f);
    EXPECT_EQ(e.particle_count(), 0u);
    EXPECT_FALSE(e.is_alive());

    e.play();
    world.step_seconds(0.3f);
    EXPECT_EQ(e.particle_count(), 3u);
    e.stop(true);
    EXPECT_EQ(e.particle_count(), 0u);
}

TEST(Particle_effect, OneShotStopsPlayingWhenItsLastParticleDies) {
    Test_world world;
    auto& e = make_effect(world, [](Particle_effect& p) {
        p.looping = false;
        p.duration = 1;
        p.emission_rate = 0;
        p.start_lifetime = 0.5f;
        p.bursts = {{0.8f, 4}, {0, 6}, {2.0f, 100}};  // the last lies beyond the cycle
    });
    world.step_seconds(0.1f);
    EXPECT_EQ(e.particle_count(), 6u) << "the burst at 0 comes first, whatever the list order";
    world.step_seconds(0.8f);
    EXPECT_EQ(e.particle_count(), 4u) << "the first six died at 0.5 s";
    world.step_seconds(0.2f);
    EXPECT_FALSE(e.is_emitting()) << "one cycle only";
    EXPECT_TRUE(e.is_playing()) << "while its particles live";
    // At 1.4 s the four from the 0.8 s burst are past their end at 1.3 s. Emission stopped with
    // the cycle at 1 s, but playing lasts until the last particle is gone.
    world.step_seconds(0.3f);
    EXPECT_EQ(e.particle_count(), 0u);
    EXPECT_FALSE(e.is_playing());

    e.play();
    // play() takes the clock back to 0, without which the burst at 0 would not come again.
    EXPECT_EQ(e.time(), 0);
    world.step_seconds(0.1f);
    EXPECT_EQ(e.particle_count(), 6u) << "a second play runs the cycle again";
}

TEST(Particle_effect, LoopingEmissionDoesNotDependOnTheFrameLength) {
    // With frames of 1/7 s or 0.5 s the burst at 0.25 s falls inside a frame, so emission has to
    // go by the time covered and not by the number of frames.
    for (float frame : {1.0f / 60.0f, 1.0f / 7.0f, 0.5f}) {
        SCOPED_TRACE(frame);
        Test_world world;
        auto& e = make_effect(world, [](Particle_effect& p) {
            p.duration = 1;
            p.emission_rate = 12;
            p.bursts = {{0.25f, 5}};
            // A life far longer than the three seconds run keeps every particle, so the count
            // equals all that were emitted: 3 x 17 = 51.
            p.start_lifetime = 100;
        });
        world.step_seconds(3.0f, frame);
        EXPECT_EQ(e.particle_count(), 3u * (12 + 5));
        EXPECT_TRUE(e.is_emitting());
    }
}

TEST(Particle_effect, ParticlesFlyAlongTheForwardConeAndFallWithGravity) {
    Test_world world;
    auto& straight = make_effect(world, [](Particle_effect& p) {
        p.emission_rate = 0;
        p.bursts = {{0, 1}};
        p.cone_angle = 0;
        p.start_speed = 4;
        p.gravity_modifier = 1;
    });
    straight.transform().set_position({0, 10, 0});
    straight.transform().set_euler_angles({0, 90, 0});  // forward is +x
    // make_effect() has already started the effect, so it is cleared and played again to begin its
    // cycle from the new pose.
    straight.stop(true);
    straight.play();
    world.step_frames(1, 0.1f);  // emitted at the emitter
    // Ten steps of 0.1 s at 4 units/s give x = 4; the step before them adds no distance.
    world.step_frames(10, 0.1f);
    ASSERT_EQ(straight.particle_count(), 1u);
    const Particle& p = straight.particles()[0];
    EXPECT_NEAR(p.position.x, 4.0f, 1e-3f);
    EXPECT_NEAR(p.position.z, 0.0f, 1e-3f);
    EXPECT_NEAR(p.velocity.y, -9.81f, 1e-3f) << "one second of gravity";
    EXPECT_LT(p.position.y, 10 - 4.9f) << "and fallen at least the exact 4.9 units";
    // Adding gravity before each move makes the fall 9.81 x 0.1 x 0.1 x (1 + 2 + ... + 10) = 5.4
    // units, more than the exact 4.9 but within this limit of 5.5.
    EXPECT_GT(p.position.y, 10 - 5.5f);

    auto& cone = make_effect(world, [](Particle_effect& p) {
        p.emission_rate = 0;
        p.bursts = {{0, 200}};
        p.cone_angle = 30;
    });
    world.step_frames(1, 0.1f);
    ASSERT_EQ(cone.particle_count(), 200u);
    float widest = 0;
    for (const Particle& q : cone.particles())
        widest = std::max(widest, angle_between(q.velocity, Vec3::forward()));
    EXPECT_LE(widest, 30.01f);
    EXPECT_GT(widest, 20.0f) << "the cone is filled, not a line";
}

TEST(Particle_effect, MaxParticlesCapsEmissionAndTimeScaleZeroStandsItStill) {
    Test_world world;
    auto& e = make_effect(world, [](Particle_effect& p) {
        // Half a second at this rate would make 500 particles, so it is the cap that gives 50.
        p.emission_rate = 1000;
        p.max_particles = 50;
        p.gravity_modifier = 1;
    });
    world.step_seconds(0.5f);
    EXPECT_EQ(e.particle_count(), 50u);
    const Vec3 where = e.particles()[0].position;
    const float t = e.time();
    // Gravity is on, so a particle that advanced by even one frame would have moved; that is why
    // the position and the clock are compared exactly.
    world.engine().time().time_scale = 0;
    world.step_frames(10);
    EXPECT_EQ(e.particles()[0].position, where);
    EXPECT_EQ(e.time(), t);
}

}  // namespace

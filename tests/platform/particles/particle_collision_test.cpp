/*
 * Fires particles from an effect at colliders and checks where they strike, what becomes of them
 * and who is told. gun() builds the effect on an inactive object, so a test can still change its
 * fields before set_active(true) starts it. The first tiny step emits the burst, and the k_step
 * frames after it fly the particles. A strike shows up both in the effect's collision_events() and
 * as hook calls on the two objects, which Particle_listener writes to a log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/particles/particle_effect.h"
#include "support/physics_builders.h"
#include "support/fixed_step.h"

using namespace platform;
using namespace test_support;

namespace {

using test_support::k_step;

// Hears particle hooks and writes down who struck whom.
class Particle_listener : public Behaviour {
  public:
    // Not owned, and written through unchecked, so it must be set before the first strike. Two
    // listeners may share one log, which then shows the order of their calls.
    std::vector<std::string>* log = nullptr;
    std::vector<size_t> counts;  // events this object's effect had on the other, when the effect
    void on_particle_collision(Scene_object& other) override {
        log->push_back(object().name() + "<-" + other.name());
        // Just the object that carries the effect can ask it for events; on the struck side the
        // log gets its entry and counts stays as it was.
        if (auto* e = get_component<Particle_effect>())
            counts.push_back(e->collision_events(other).size());
    }
};

// An effect at the origin firing one straight particle per burst along +x, at 10 units/s.
Particle_effect& gun(Test_world& w, int particles = 1) {
    Scene_object& o = w.inactive_object("Gun");
    // A quarter turn about y takes forward from +z to +x, the axis the targets stand on.
    o.transform().set_euler_angles({0, 90, 0});
    auto& e = o.add_component<Particle_effect>();
    e.collision = true;
    // With no steady rate and no looping, the burst at time 0 is the only source, so the particle
    // counts are exact.
    e.emission_rate = 0;
    e.looping = false;
    e.bursts = {{0, particles}};
    e.cone_angle = 0;
    e.start_speed = 10;
    return e;
}

TEST(Particle_collision, AParticleDiesOnTheWallAndBothSidesHearIt) {
    Test_world w;
    std::vector<std::string> log;
    Scene_object& wall = static_box(w, "Wall", {3, 0, 0}, {1, 4, 4});
    wall.add_component<Particle_listener>().log = &log;
    Particle_effect& e = gun(w, 3);
    auto& shooter = e.object().add_component<Particle_listener>();
    shooter.log = &log;
    e.object().set_active(true);

    // Emitted in the first step, then 2.5 units to the wall's face at 0.2 units a step: the
    // strike comes in the 14th step.
    w.step_frames(1, 0.001f);
    w.step_frames(13, k_step);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(e.particle_count(), 3u);
    w.step_frames(1, k_step);
    EXPECT_EQ(e.particle_count(), 0u) << "they die where they strike";
    ASSERT_EQ(e.collision_events().size(), 3u);
    for (const Particle_collision& c : e.collision_events()) {
        EXPECT_NEAR(c.point.x, 2.5f, 1e-3f);
        EXPECT_NEAR(c.normal.x, -1.0f, 1e-4f) << "out of the face that was struck";
        EXPECT_NEAR(c.velocity.x, 10.0f, 1e-3f);
        EXPECT_EQ(c.object.get(), &wall);
    }
    EXPECT_EQ(e.collision_events(wall).size(), 3u);
    EXPECT_TRUE(e.collision_events(e.object()).empty());
    EXPECT_EQ(log, (std::vector<std::string>{"Gun<-Wall", "Wall<-Gun"}))
        << "one report per struck object and step, the effect's side first";
    // Three hits on one wall in one step make one hook call, and all three events can already be
    // read while it runs.
    EXPECT_EQ(shooter.counts, std::vector<size_t>{3});

    w.step_frames(1, k_step);
    EXPECT_TRUE(e.collision_events().empty()) << "events last one step";
}

TEST(Particle_collision, MaskTriggersAndBodiesDecideWhatIsStruck) {
    Test_world w;
    std::vector<std::string> log;
    // This box and the trigger at x = 2 both stand before the target, so either would be struck
    // first if it counted.
    Scene_object& hidden = static_box(w, "Other_layer", {1.5f, 0, 0}, {0.2f, 4, 4});
    hidden.set_layer(5);
    trigger_box(w, "Volume", {2, 0, 0}, {0.2f, 4, 4});
    // A body whose collider sits on a child: the body's object is the one struck.
    Scene_object& target = w.object("Target");
    target.transform().set_position({3, 0, 0});
    auto& body = target.add_component<Rigid_body>();
    body.set_kinematic(true);
    Scene_object& part = w.engine().create_child(target, "Part");
    part.add_component<Box_collider>().set_size({1, 4, 4});
    target.add_component<Particle_listener>().log = &log;
    // The child listens as well, so a report to the collider's own object would show as an extra
    // "Part<-Gun" entry.
    part.add_component<Particle_listener>().log = &log;

    Particle_effect& e = gun(w);
    // 1 << 5 is the bit of layer 5, and its complement keeps the other layers in the mask.
    e.collision_mask = ~(Layer_mask{1} << 5);
    e.object().set_active(true);
    w.step_frames(1, 0.001f);
    w.step_frames(20, k_step);
    EXPECT_EQ(log, std::vector<std::string>{"Target<-Gun"});
}

TEST(Particle_collision, BouncingParticlesComeBackSlower) {
    Test_world w;
    static_box(w, "Wall", {3, 0, 0}, {1, 4, 4});
    Particle_effect& e = gun(w);
    e.collision_kills = false;
    e.bounce = 0.5f;
    e.object().set_active(true);
    w.step_frames(1, 0.001f);
    w.step_frames(14, k_step);
    ASSERT_EQ(e.particle_count(), 1u);
    EXPECT_EQ(e.collision_events().size(), 1u);
    EXPECT_NEAR(e.particles()[0].velocity.x, -5.0f, 1e-3f);
    EXPECT_LT(e.particles()[0].position.x, 2.5f);
    // Fifteen steps of 0.02 s at 5 units/s carry it 1.5 units back from the face at 2.5, to about
    // x = 1.0, which leaves a margin below the limit of 1.5.
    w.step_frames(15, k_step);
    EXPECT_LT(e.particles()[0].position.x, 1.5f) << "flying back, not caught in the wall";
}

TEST(Particle_collision, ADestroyedTargetHearsNothingMore) {
    Test_world w;
    std::vector<std::string> log;
    Scene_object& wall = static_box(w, "Wall", {3, 0, 0}, {1, 4, 4});
    wall.add_component<Particle_listener>().log = &log;

    // The shooter destroys what it struck, so the struck side hears nothing.
    struct Destroyer : Behaviour {
        // The effect's side is told first, so the target is already marked for destruction when
        // its own turn would come.
        void on_particle_collision(Scene_object& other) override { destroy(other); }
    };
    Particle_effect& e = gun(w);
    e.object().add_component<Destroyer>();
    e.object().set_active(true);
    w.step_frames(1, 0.001f);
    w.step_frames(15, k_step);
    EXPECT_TRUE(log.empty());
}

}  // namespace

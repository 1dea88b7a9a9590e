/*
 * Tests small components that switch, free or remove objects. Each test builds its objects in
 * code, lets a frame pass so that the components start, and then calls the component's action or
 * reads what starting did. Several tests also leave out a part the component could use, or hand it
 * an empty reference, which it must accept quietly.
 */
#include <gtest/gtest.h>

#include "support/physics_builders.h"
#include "utilities/destroy_object.h"
#include "utilities/make_object_independent.h"
#include "utilities/on_and_off_start.h"
#include "utilities/ps_activator.h"
#include "support/fixed_step.h"

using namespace platform;
using namespace test_support;

namespace {

using test_support::k_step;

TEST(Destroy_object, RemovesTheObjectAtTheEndOfTheFrameWhateverTheTime) {
    for (bool timed : {false, true}) {
        SCOPED_TRACE(timed ? "Destroy_timer_obj(5)" : "Destroy_obj");
        Test_world w;
        Scene_object& o = w.object("Doomed");
        // The child shows that the whole subtree goes: the object count has to reach 0.
        w.engine().create_child(o, "Child");
        auto& d = o.add_component<Destroy_object>();
        Ref<Scene_object> ref(o);
        if (timed) {
            // The delay of 5 has no effect, and the object is gone after one frame just as in the
            // other case.
            d.Destroy_timer_obj(5);
        } else {
            d.Destroy_obj();
        }
        EXPECT_TRUE(ref) << "still there until the end of the frame";
        w.step_frames(1);
        EXPECT_FALSE(ref);
        EXPECT_EQ(w.engine().object_count(), 0u);
    }
}

TEST(Make_object_independent, RidesFrozenOnItsParentUntilActivatedThenFallsFree) {
    Test_world w;
    // The floor is 1 high and centred at -0.5, so its top is at height 0.
    static_box(w, "Floor", {0, -0.5f, 0}, {20, 1, 20});
    Scene_object& carrier = w.object("Carrier");
    carrier.transform().set_position({0, 3, 0});
    Scene_object& part = w.engine().create_child(carrier, "Part");
    // One above a carrier at height 3 puts the part at height 4.
    part.transform().set_local_position({0, 1, 0});
    part.transform().set_local_scale({2, 2, 2});
    auto& independent = part.add_component<Make_object_independent>();
    independent.Body = &part.add_component<Rigid_body>();
    independent.Main_collider = &part.add_component<Box_collider>();
    w.step_frames(1, k_step);
    EXPECT_TRUE(independent.Body->is_kinematic());
    EXPECT_FALSE(independent.Main_collider->enabled());

    carrier.transform().set_position({5, 3, 0});
    w.step_seconds(0.5f, k_step);
    EXPECT_NEAR(part.transform().position().y, 4, 1e-5f) << "frozen, it rides on the carrier";
    EXPECT_NEAR(part.transform().position().x, 5, 1e-5f);

    // Activation detaches the part but keeps its world position and scale. The carrier is then
    // moved to the other side, so a part that still followed it would end near x = -5.
    independent.Activation();
    EXPECT_EQ(part.transform().parent(), nullptr);
    EXPECT_EQ(part.transform().position(), (Vec3{5, 4, 0}));
    EXPECT_EQ(part.transform().lossy_scale(), (Vec3{2, 2, 2}));
    carrier.transform().set_position({-5, 3, 0});
    w.step_seconds(2, k_step);
    EXPECT_NEAR(part.transform().position().x, 5, 0.05f);
    EXPECT_NEAR(part.transform().position().y, 1, 0.05f) << "a 2-unit box resting on the floor";
    independent.Activation();  // already free: nothing more
    EXPECT_FALSE(independent.Body->is_kinematic());
}

// With neither a body nor a parent, activation still has to turn the collider back on.
TEST(Make_object_independent, WorksWithWhatIsPresent) {
    Test_world w;
    Scene_object& part = w.object("Part");
    auto& independent = part.add_component<Make_object_independent>();
    independent.Main_collider = &part.add_component<Sphere_collider>();
    w.step_frames(1, k_step);
    EXPECT_FALSE(independent.Main_collider->enabled());
    independent.Activation();
    EXPECT_TRUE(independent.Main_collider->enabled());
}

TEST(On_and_off_start, SwitchesTheListsOnThenOffWhenItStarts) {
    Test_world w;
    Scene_object& a = w.inactive_object("A");
    Scene_object& b = w.inactive_object("B");
    Scene_object& c = w.object("C");
    Scene_object& both = w.object("Both");
    auto& s = w.object("Switch").add_component<On_and_off_start>();
    Ref<Scene_object> gone(w.object("Gone"));
    // The On list also holds an object about to be destroyed and an empty reference; neither may
    // stop the lists from being worked through.
    s.On_objects = {a, both, gone, Ref<Scene_object>{}};
    s.Off_objects = {c, both, b};
    w.engine().destroy(*gone);
    EXPECT_TRUE(c.active_self()) << "nothing before it starts";
    w.step_frames(1);
    EXPECT_TRUE(a.active_self());
    EXPECT_FALSE(b.active_self());
    EXPECT_FALSE(c.active_self());
    EXPECT_FALSE(both.active_self()) << "on, then off";
}

TEST(PS_activator, PlaysItsEffectAndDoesNothingWithoutOne) {
    Test_world w;
    Scene_object& sparks = w.inactive_object("Sparks");
    auto& effect = sparks.add_component<Particle_effect>();
    // Set while the object is inactive, so that waking it does not start the effect by itself and
    // spoil the first is_playing check.
    effect.play_on_awake = false;
    effect.emission_rate = 0;
    // With no steady emission, a single burst of 4 at time 0 makes the particle count exact.
    effect.bursts = {{0, 4}};
    sparks.set_active(true);
    auto& activator = w.object("Switch").add_component<PS_activator>();
    activator.Play_PS();  // no effect set
    w.step_frames(1);
    EXPECT_FALSE(effect.is_playing());

    activator.PS = effect;
    activator.Play_PS();
    EXPECT_TRUE(effect.is_playing());
    w.step_frames(1);
    EXPECT_EQ(effect.particle_count(), 4u);
}

}  // namespace

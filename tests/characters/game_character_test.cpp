/*
 * Checks what Game_character sets up for itself, through a bare subclass. The tests cover the
 * components it adds or finds, its defaults and the values it copies at start, the grounded flag
 * under simulated physics, and building one from scene data. Objects that need preparing are made
 * inactive first, so that the behaviour is created and started on activation, when their fields
 * and components are already in place.
 */
#include <gtest/gtest.h>

#include "characters/character_fields.h"
#include "characters/game_character.h"
#include "characters/health.h"
#include "game/game_types.h"
#include "platform/platform_types.h"
#include "platform/scene/scene_loader.h"
#include "support/asset_folder.h"
#include "support/physics_builders.h"
#include "support/fixed_step.h"

using namespace platform;
using namespace test_support;

namespace {

using test_support::k_step;

// Adds nothing of its own, so what the tests see comes from the base; it also gives the registry a
// concrete type.
class Walker : public Game_character {};

TEST(Game_character, AddingOneAddsAHealthAndABodyWhenMissingAndTakesThem) {
    Test_world w;
    Scene_object& bare = w.object("Bare");
    auto& walker = bare.add_component<Walker>();
    EXPECT_EQ(bare.get_components<Health>().size(), 1u);
    EXPECT_EQ(bare.get_components<Rigid_body>().size(), 1u);
    EXPECT_EQ(walker.Health_script.get(), bare.get_component<Health>());
    EXPECT_EQ(walker.Body.get(), bare.get_component<Rigid_body>());

    // Here the walker is added before the Health. On an inactive object it does not look for its
    // parts yet, so it takes the Health added after it and does not make a second one.
    Scene_object& equipped = w.inactive_object("Equipped");
    auto& body = equipped.add_component<Rigid_body>();
    auto& walker2 = equipped.add_component<Walker>();
    auto& health = equipped.add_component<Health>();
    EXPECT_FALSE(walker2.Health_script) << "taken when the behaviour is created";
    equipped.set_active(true);
    EXPECT_EQ(equipped.components().size(), 3u) << "nothing added";
    EXPECT_EQ(walker2.Health_script.get(), &health);
    EXPECT_EQ(walker2.Body.get(), &body);
}

TEST(Game_character, ConstructionDefaultsTheStartStepAndControl) {
    Test_world w;
    Scene_object& o = w.inactive_object("Walker");
    auto& walker = o.add_component<Walker>();
    EXPECT_EQ(walker.Name, "Имя объекта");
    EXPECT_FALSE(walker.Anim || walker.Sound_control_ || walker.My_transform || walker.Head);
    EXPECT_EQ(walker.Speed_movement, 0.1f);
    EXPECT_EQ(walker.Speed_movement_default, 0);
    EXPECT_EQ(walker.Speed_rotation, 1);
    EXPECT_EQ(walker.Jump_force, 100);
    EXPECT_TRUE(walker.Control);
    EXPECT_TRUE(walker.Grounded);

    // Set before activation, so the copy taken at start is 3.5 and not the constructed 0.1.
    walker.Speed_movement = 3.5f;
    o.set_active(true);
    w.step_frames(1);
    EXPECT_EQ(walker.Speed_movement_default, 3.5f);
    EXPECT_EQ(walker.My_transform.get(), &o);
    walker.Active_control(false);
    EXPECT_FALSE(walker.Control);
    walker.Active_control(true);
    EXPECT_TRUE(walker.Control);
}

// A character dropped onto an untagged box, then pushed off onto ground, then thrown up.
TEST(Game_character, GroundedIsSetByTheFirstGroundContactAndNeverCleared) {
    // The crate's top is at y 0 and it reaches from x -1 to 1; the meadow's top is at y -5, so a
    // sideways push carries the walker over the edge and down.
    Test_world w;
    static_box(w, "Crate", {0, -0.5f, 0}, {2, 1, 2});
    static_box(w, "Meadow", {0, -5.5f, 0}, {40, 1, 40}).set_tag("Ground");
    Scene_object& o = w.inactive_object("Walker");
    o.transform().set_position({0, 1, 0});
    o.add_component<Sphere_collider>();
    auto& walker = o.add_component<Walker>();
    // Grounded starts out true, so it is cleared here to make its setting visible.
    walker.Grounded = false;
    o.set_active(true);

    w.step_seconds(1, k_step);
    EXPECT_LT(o.transform().position().y, 0.6f) << "resting on the crate";
    EXPECT_FALSE(walker.Grounded) << "a crate is not ground";

    walker.Body->set_velocity({6, 0, 0});
    w.step_seconds(2, k_step);
    EXPECT_LT(o.transform().position().y, -4) << "down on the meadow";
    EXPECT_TRUE(walker.Grounded);

    // At 15 units a second, 0.5 s gives at most 7.5 units of rise, enough to go from below -4 to
    // above 0 after gravity's share.
    walker.Body->set_velocity({0, 15, 0});
    w.step_seconds(0.5f, k_step);
    EXPECT_GT(o.transform().position().y, 0) << "in the air";
    EXPECT_TRUE(walker.Grounded) << "no step clears it";
}

// A registry with a concrete character registered through the bases' field helper.
const Type_registry& registry_with_walker() {
    // The lambda runs once, on the first call; later calls return the same registry. The platform
    // and game types go in before Walker is added with the base's fields.
    static const Type_registry& r = *[] {
        auto* registry = new Type_registry;  // never destroyed, as the game's
        register_platform_types(*registry);
        register_game_types(*registry);
        add_game_character_fields(registry->add<Walker>("Walker"));
        return registry;
    }();
    return r;
}

TEST(Characters_types, ACharacterAndItsHealthFromSceneData) {
    EXPECT_TRUE(registry_with_walker().problems().empty());
    Asset_folder folder;
    Scene_loader loader(registry_with_walker(), folder.paths());
    // Guard lists its Walker before its Health and names Boss as Killer before Boss is defined, so
    // both the order of components and a forward reference are tried.
    Scene_read r = loader.read_scene_text(R"({"name": "T", "objects": [
        {"name": "Guard", "children": [{"name": "Eyes", "position": [0, 1.7, 0]}],
         "components": [
            {"type": "Walker", "Name": "Guard", "Speed_movement": 2, "Head": {"ref": "Guard/Eyes"}},
            {"type": "Health", "Health_active": 30, "No_death_bool": true,
             "Killer": {"ref": "Boss"}}]},
        {"name": "Boss", "components": [{"type": "Walker"}]}]})",
                                          "T.json");
    ASSERT_TRUE(r.ok()) << to_string(r.errors);
    Test_world w;
    Scene& s = loader.build(w.engine(), *r.scene);
    Scene_object& guard = *find_by_path(s, "Guard");
    auto& walker = *guard.get_component<Walker>();
    EXPECT_EQ(walker.Name, "Guard");
    EXPECT_EQ(walker.Head.get(), find_by_path(s, "Guard/Eyes"));
    ASSERT_EQ(guard.get_components<Health>().size(), 1u) << "the Health listed after it is taken";
    Health& health = *walker.Health_script;
    EXPECT_EQ(health.Health_active, 30);
    EXPECT_TRUE(health.No_death_bool);
    EXPECT_EQ(health.Killer.get(), find_by_path(s, "Boss")->get_component<Walker>());
    EXPECT_TRUE(walker.Body) << "a body was added";

    Scene_object& boss = *find_by_path(s, "Boss");
    EXPECT_EQ(boss.get_component<Walker>()->Name, "Имя объекта");
    // Boss names just a Walker, so its Health and body must have been added for it.
    EXPECT_TRUE(boss.get_component<Health>() && boss.get_component<Rigid_body>());
    w.step_frames(1);
    EXPECT_EQ(walker.Speed_movement_default, 2);
    EXPECT_EQ(health.Health_default, 30);
}

}  // namespace

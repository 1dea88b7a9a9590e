/*
 * Checks that renderers, animators, particle effects and lights can be set from scene data. The
 * fixture registers the component types and wraps object text in a small scene, which the loader
 * reads and builds into the test world. From there the tests look at the live components, compare
 * a copy of an object with its source field by field, and check how unreadable entries are
 * reported. The last test drives an animator directly, without scene data.
 */
#include <gtest/gtest.h>

#include "platform/animation/animator.h"
#include "platform/base/log.h"
#include "platform/particles/particle_effect.h"
#include "platform/render/render_types.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene_copier.h"
#include "platform/scene/scene_loader.h"
#include "support/asset_folder.h"
#include "support/test_world.h"

using namespace platform;
using test_support::Asset_folder;
using test_support::Test_world;

namespace {

// Behaviours are created from their type name, so the test holds no pointer to them. A global
// counts the entries for all instances together, and SetUp sets it back to 0 for each test.
int g_walk_entries = 0;
class Stop_walk : public State_behaviour {
  public:
    void on_state_enter(Animator&, const Animation_state&) override { ++g_walk_entries; }
};

class Render_types : public ::testing::Test {
  protected:
    // All of this has to be in place before a scene is read: the loader looks component types up
    // in the registry, "Stop_walk" is found by its name, and instantiate() relies on the copier.
    void SetUp() override {
        register_render_types(registry);
        ASSERT_TRUE(registry.problems().empty());
        State_behaviour_types::instance().add<Stop_walk>("Stop_walk");
        install_copier(world.engine(), registry);
        g_walk_entries = 0;
    }
    // Takes the JSON of one or more objects, separated by commas, and returns the scene built from
    // it in the test world.
    Scene& load(const std::string& objects) {
        Scene_read r =
            loader.read_scene_text(R"({"name": "T", "objects": [)" + objects + "]}", "T.json");
        EXPECT_TRUE(r.ok()) << to_string(r.errors);
        return loader.build(world.engine(), *r.scene);
    }
    // Reads without building, for text that is expected to fail.
    std::vector<Load_error> errors_of(const std::string& objects) {
        return loader.read_scene_text(R"({"name": "T", "objects": [)" + objects + "]}", "T.json")
            .errors;
    }

    Type_registry registry;
    Asset_folder folder;
    // Declared after `registry` and `folder`, which it is made from. The registry is still empty
    // at this point and is filled in SetUp, so the loader has to see types added later.
    Scene_loader loader{registry, folder.paths()};
    Test_world world;
};

// One object with a component of each registered type, which the copy test depends on. A state
// line holds a name, a length in seconds, then "loop" or "-> next state"; a bool starts false
// unless "=true" follows.
const char* k_enemy = R"({"name": "Enemy", "components": [
    {"type": "Renderer", "mesh": "Capsule", "material": "Skin", "color": [1, 0.5, 0, 1]},
    {"type": "Animator", "bools": ["Attack", "End=true"],
     "states": ["Walk 2 loop", "Attack 1 loop", "Harm 0.5 -> Walk", "Death"],
     "transitions": ["Walk -> Attack when Attack", "Attack -> Walk when !Attack"],
     "behaviours": ["Walk: Stop_walk"], "speed": 2},
    {"type": "Particle_effect", "duration": 1, "looping": false, "emission_rate": 0,
     "bursts": [[0, 3], [0.5, 2]], "gravity_modifier": 1, "start_color": "#FF0000"},
    {"type": "Light", "color": "#FFE0C0", "intensity": 1.5, "shadow_strength": 0.5}]})";

TEST_F(Render_types, SceneDataSetsRenderersControllersAndEffects) {
    Scene_object& enemy = *find_by_path(load(k_enemy), "Enemy");
    auto& r = *enemy.get_component<Renderer>();
    EXPECT_EQ(r.mesh(), Mesh::capsule());
    // No test code adds "Skin" to the library: loading the renderer put it there.
    EXPECT_EQ(r.shared_material(), world.engine().subsystem<Material_library>().find("Skin"));
    EXPECT_EQ(r.color(), (Color{1, 0.5f, 0, 1}));
    EXPECT_EQ(r.shared_material()->color(), Color::white()) << "the colour is the renderer's own";

    auto& a = *enemy.get_component<Animator>();
    // The lines come back in full form, so "Death", written without a length, reads "Death 1".
    EXPECT_EQ(a.state_lines(), (std::vector<std::string>{"Walk 2 loop", "Attack 1 loop",
                                                         "Harm 0.5 -> Walk", "Death 1"}));
    EXPECT_TRUE(a.get_bool("End"));
    EXPECT_EQ(a.speed, 2);
    // The first frame enters Walk, which calls its behaviour once. Setting the bool then lets the
    // next frame take the transition to Attack.
    world.step_frames(1);
    EXPECT_TRUE(a.is_in_state("Walk"));
    EXPECT_EQ(g_walk_entries, 1);
    a.set_bool("Attack", true);
    world.step_frames(1);
    EXPECT_TRUE(a.is_in_state("Attack"));

    auto& p = *enemy.get_component<Particle_effect>();
    EXPECT_FALSE(p.looping);
    ASSERT_EQ(p.bursts.size(), 2u);
    EXPECT_EQ(p.bursts[1].time, 0.5f);
    EXPECT_EQ(p.bursts[1].count, 2);
    // With an emission rate of 0 the particles come from bursts alone: 3 from the one at 0, while
    // the 2 due at 0.5 seconds have not come yet.
    EXPECT_EQ(p.particle_count(), 3u) << "played on awake; the burst at 0 is out";
}

TEST_F(Render_types, ACopyOfATemplateCarriesEveryField) {
    Scene_object& enemy = *find_by_path(load(k_enemy), "Enemy");
    Scene_object* copy = world.engine().instantiate(enemy, {0, 0, 5}, Quat::identity());
    ASSERT_NE(copy, nullptr);
    // Walking the registry instead of a fixed list means a newly registered type fails here until
    // `k_enemy` has a component of it.
    for (const Component_type* type : registry.types()) {
        SCOPED_TRACE(type->name);
        Component* from = nullptr;
        Component* to = nullptr;
        for (auto& c : enemy.components())
            if (registry.type_of(*c) == type) from = c.get();
        for (auto& c : copy->components())
            if (registry.type_of(*c) == type) to = c.get();
        ASSERT_NE(from, nullptr);
        ASSERT_NE(to, nullptr);
        // Values are compared through the registry's own getters, so a field added to a type is
        // covered without changing this test.
        for (const Field_info& f : type->fields) EXPECT_EQ(f.get(*to), f.get(*from)) << f.name;
    }
    auto& a = *copy->get_component<Animator>();
    // Neither object has been stepped before, so both enter Walk in this frame: one entry each
    // makes 2.
    world.step_frames(1);
    EXPECT_EQ(g_walk_entries, 2) << "the copy has its own state behaviour";
    EXPECT_TRUE(a.is_in_state("Walk"));
    EXPECT_TRUE(copy->get_component<Particle_effect>()->is_playing());
    // material() gives each renderer its own instance, so equal colours must still sit at
    // different addresses.
    EXPECT_NE(&copy->get_component<Renderer>()->material(),
              &enemy.get_component<Renderer>()->material());
}

// A bad entry in a controller does not stop the scene from loading. It is logged and left out, and
// the readable entries stay.
TEST_F(Render_types, UnreadableControllerEntriesAreNamedAndSkipped) {
    Log_capture log;
    Scene_object& o = *find_by_path(load(R"({"name": "Guard", "components": [{"type": "Animator",
        "bools": ["Alert=maybe"],
        "states": ["Idle", "Harm fast", "Fall 1 -> ", "Idle 2"],
        "transitions": ["Idle to Fall", "Ghost -> Idle when Alert"],
        "behaviours": ["Idle: Dance", "Nowhere: Stop_walk", "Idle"]}]})"),
                                   "Guard");
    // One message per bad entry: one bool, three states, two transitions and three behaviours. The
    // first also pins the opening that names the object.
    const char* expected[] = {
        R"(animation controller of 'Guard', bools entry "Alert=maybe": the value after '=' must be true or false)",
        R"(states entry "Harm fast": 'fast' is not a length in seconds)",
        R"(states entry "Fall 1 -> ": '->' must be followed by one state name)",
        R"(states entry "Idle 2": a second state named 'Idle')",
        R"(transitions entry "Idle to Fall": write: from -> to when bool (or when !bool))",
        R"(transitions entry "Ghost -> Idle when Alert": no state 'Ghost')",
        R"(behaviours entry "Idle: Dance": no state behaviour type 'Dance')",
        R"(behaviours entry "Nowhere: Stop_walk": no state 'Nowhere')",
        R"(behaviours entry "Idle": write: state: type)",
    };
    for (const char* line : expected) EXPECT_TRUE(log.contains(line)) << line;
    // Of the two Idle entries the first is kept, with the default length of 1; "Idle 2" does not
    // replace it.
    EXPECT_EQ(o.get_component<Animator>()->state_lines(), (std::vector<std::string>{"Idle 1"}));
}

// Unlike a bad controller entry, an unknown mesh name is returned as an error by the loader.
TEST_F(Render_types, AMeshThatIsNotAPrimitiveIsALoadError) {
    auto errors =
        errors_of(R"({"name": "Box", "components": [{"type": "Renderer", "mesh": "Cub"}]})");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].to_string().find("field 'mesh'"), std::string::npos)
        << errors[0].to_string();
}

TEST(Animator_states, ResettingStatesKeepsTheTransitionsOfThoseThatStay) {
    Test_world world;
    auto& a = world.object().add_component<Animator>();
    a.set_bool_lines({"Attack"});
    a.set_state_lines({"Walk", "Attack"});
    a.set_transition_lines({"Walk -> Attack when Attack"});
    a.play("Walk");
    // Walk stays and Attack goes. The transition from Walk is kept although its target is missing,
    // and problems() reports it, so adding Attack again later would make it whole.
    a.set_state_lines({"Walk 3 loop", "Death"});
    EXPECT_EQ(a.transition_lines(), (std::vector<std::string>{"Walk -> Attack when Attack"}));
    EXPECT_TRUE(a.is_in_state("Walk"));
    EXPECT_EQ(a.problems(),
              (std::vector<std::string>{
                  "state 'Walk' has a transition to 'Attack', which does not exist"}));
    // With Walk removed there is no state to stay in, and the animator does not move to Death by
    // itself.
    a.set_state_lines({"Death"});
    EXPECT_EQ(a.current_state(), "") << "the state it was in is gone";
}

}  // namespace

/*
 * Reads a whole scene from JSON text, builds it in a test world and checks that the physics fields
 * arrive in the components and in the world settings. The values are compared right after the
 * build, before any step can change them. A single step at the end then shows that the loaded
 * joint and mesh also work in the simulation.
 */
#include <gtest/gtest.h>

#include "platform/physics/joint.h"
#include "platform/physics/physics_settings.h"
#include "platform/scene/scene_loader.h"
#include "support/asset_folder.h"
#include "support/physics_builders.h"
#include "support/shipped_templates.h"

using namespace platform;
using namespace test_support;

namespace {

TEST(Physics_scene_fields, BodiesCollidersJointsAndWorldSettingsComeFromSceneFiles) {
    Test_world w;
    Asset_folder folder;
    Scene_loader loader(platform_registry(), folder.paths());
    // The values are chosen to stand out, such as a mass of 3 or a gravity of -2 along z, so that
    // a field that was not read is likely to show.
    Scene_read read = loader.read_scene_text(R"({"name": "T", "objects": [
        {"name": "Settings", "components": [{"type": "Physics_settings", "gravity": [0, 0, -2],
            "queries_hit_triggers": false, "solver_iterations": 15, "layers_not_colliding": [[0, 9]]}]},
        {"name": "Door", "layer": 9, "components": [
            {"type": "Rigid_body", "mass": 3, "drag": 0.5, "use_gravity": false, "continuous": true,
             "velocity": [1, 0, 0]},
            {"type": "Box_collider", "size": [0.2, 2, 1], "center": [0, 1, 0]},
            {"type": "Hinge_joint", "connected_body": {"ref": "Frame"}, "anchor": [0, 1, 0.5],
             "axis": [0, 1, 0], "lower_limit": 60, "upper_limit": 90}]},
        {"name": "Frame", "components": [{"type": "Rigid_body", "is_kinematic": true},
            {"type": "Capsule_collider", "radius": 0.1, "height": 2, "direction": 2, "is_trigger": true}]},
        {"name": "Ground", "components": [{"type": "Mesh_collider",
            "vertices": [[-5, 0, -5], [5, 0, -5], [5, 0, 5]], "indices": [0, 2, 1]}]}]})",
                                             "scenes/T.json");
    ASSERT_TRUE(read.ok()) << to_string(read.errors);
    Scene& s = loader.build(w.engine(), *read.scene);

    Physics_world& world = physics(w);
    EXPECT_EQ(world.gravity(), (Vec3{0, 0, -2}));
    EXPECT_FALSE(world.queries_hit_triggers());
    EXPECT_EQ(world.solver_iterations(), 15);
    // The file gives the pair as [0, 9] and the test asks for it the other way round. Layer 9 must
    // still collide with itself, since only the pair was named.
    EXPECT_FALSE(world.layers_collide(9, 0));
    EXPECT_TRUE(world.layers_collide(9, 9));

    Scene_object& door = *find_by_path(s, "Door");
    auto& body = *door.get_component<Rigid_body>();
    EXPECT_EQ(body.mass(), 3);
    EXPECT_EQ(body.drag(), 0.5f);
    EXPECT_FALSE(body.use_gravity());
    EXPECT_TRUE(body.continuous());
    EXPECT_EQ(body.velocity(), (Vec3{1, 0, 0}));
    auto& box = *door.get_component<Box_collider>();
    // 0.2 has no exact float form, so this holds only if the loader rounds it to the same float as
    // the literal.
    EXPECT_EQ(box.size(), (Vec3{0.2f, 2, 1}));
    EXPECT_EQ(box.center(), (Vec3{0, 1, 0}));
    auto& hinge = *door.get_component<Hinge_joint>();
    // Door names Frame, which comes later in the file, so the reference can be resolved only once
    // Frame's body exists.
    EXPECT_EQ(hinge.connected_body(), find_by_path(s, "Frame")->get_component<Rigid_body>());
    // The range 60 to 90 leaves out 0. A setter that clamped the lower limit to an upper limit
    // still at 0 would lose the 60.
    EXPECT_EQ(hinge.lower_limit(), 60) << "limits set one by one are kept as given";
    EXPECT_EQ(hinge.upper_limit(), 90);
    auto& capsule = *find_by_path(s, "Frame")->get_component<Capsule_collider>();
    EXPECT_TRUE(capsule.is_trigger());
    EXPECT_EQ(capsule.direction(), 2);
    EXPECT_TRUE(find_by_path(s, "Frame")->get_component<Rigid_body>()->is_kinematic());
    EXPECT_EQ(find_by_path(s, "Ground")->get_component<Mesh_collider>()->indices(),
              (std::vector<std::uint32_t>{0, 2, 1}));

    // The step comes after the field checks because drag and the hinge may change the velocity
    // that was compared exactly above.
    w.step_frames(1, 0.02f);
    EXPECT_TRUE(hinge.linked());
    // The cast meets the plane y = 0 at x = z = 2, which is on the triangle's edge from (-5, 0,
    // -5) to (5, 0, 5). A larger z at the same x would miss the triangle.
    EXPECT_EQ(world.line_cast({2, 5, 2}, {2, -5, 2})->collider->object().name(), "Ground");
}

}  // namespace

/*
 * Checks that a scene's physics does not depend on what the same engine ran before it. Two scenes
 * are written to an asset folder, then played in different orders, each order in a new world. The
 * counts of bodies and colliders show anything left over from the earlier scene, and the pose hash
 * shows any difference in the simulation itself.
 */
#include <gtest/gtest.h>

#include "platform/physics/physics_world.h"
#include "platform/scene/scene_manager.h"
#include "support/asset_folder.h"
#include "support/shipped_templates.h"
#include "support/test_world.h"

using namespace platform;
using namespace test_support;

namespace {

// A floor, a heap of falling boxes and a hinged pair: contacts, a joint and sleeping bodies.
constexpr const char* k_drop = R"({"objects": [
    {"name": "Floor", "position": [0, -0.5, 0], "components": [
        {"type": "Box_collider", "size": [20, 1, 20]}]},
    {"name": "Zone", "position": [0, 1, 0], "components": [
        {"type": "Box_collider", "size": [4, 2, 4], "is_trigger": true}]},
    {"name": "Box_1", "position": [0, 1, 0], "rotation": [10, 20, 0], "components": [
        {"type": "Rigid_body"}, {"type": "Box_collider"}]},
    {"name": "Box_2", "position": [0.3, 2.5, 0.2], "rotation": [0, 45, 30], "components": [
        {"type": "Rigid_body"}, {"type": "Box_collider"}]},
    {"name": "Ball", "position": [-0.2, 4, 0.1], "components": [
        {"type": "Rigid_body"}, {"type": "Sphere_collider", "radius": 0.4}]},
    {"name": "Door", "position": [3, 2, 0], "components": [
        {"type": "Rigid_body"}, {"type": "Box_collider", "size": [0.2, 2, 1]},
        {"type": "Hinge_joint", "anchor": [0, 1, 0], "axis": [0, 0, 1]}]}]})";

// This scene leaves two bodies and three colliders behind if it is not cleared. It also has a
// Floor of another size, so a mix-up by name would change the result.
constexpr const char* k_other = R"({"objects": [
    {"name": "Floor", "components": [{"type": "Box_collider", "size": [50, 1, 50]}]},
    {"name": "Crate_1", "position": [1, 3, 0], "components": [
        {"type": "Rigid_body"}, {"type": "Box_collider"}]},
    {"name": "Crate_2", "position": [1.2, 5, 0.3], "components": [
        {"type": "Rigid_body"}, {"type": "Capsule_collider"}]}]})";

// The counts help to read a failure: a wrong count means leftovers, while equal counts with
// another hash mean that the motion differed.
struct Physics_state {
    std::uint64_t hash;
    size_t bodies, colliders;
};

// Loads each scene in turn in one engine, stepping `frames` after each, and takes the physics
// state after the last.
Physics_state play(const Asset_folder& folder, const std::vector<std::pair<const char*, int>>& loads) {
    Test_world w;
    Scene_manager& scenes = w.engine().subsystem<Scene_manager>();
    EXPECT_TRUE(scenes.configure(platform_registry(), folder.paths()).empty());
    for (auto [scene, frames] : loads) {
        EXPECT_TRUE(scenes.load_scene_now(scene));
        w.step_frames(frames, 0.02f);
    }
    Physics_world& physics = w.engine().subsystem<Physics_world>();
    return {physics.pose_hash(), physics.body_count(), physics.collider_count()};
}

TEST(Scene_change, TheNewScenesPhysicsRunsAsInAFreshEngine) {
    Asset_folder folder;
    folder.write_build({"Drop", "Other"});
    // Both scenes are in the folder for every run, even the one that loads only Drop, so the runs
    // differ in nothing but the load order.
    folder.write_scene("Drop", k_drop);
    folder.write_scene("Other", k_other);

    const Physics_state fresh = play(folder, {{"Drop", 90}});
    const Physics_state after_other = play(folder, {{"Other", 40}, {"Drop", 90}});
    // Here the same names and shapes are loaded twice. The first run stops after 25 steps, and the
    // second must start from the positions in the file.
    const Physics_state after_itself = play(folder, {{"Drop", 25}, {"Drop", 90}});
    // The bodies are two boxes, the ball and the door. The floor and the trigger zone add two more
    // colliders, which makes six.
    EXPECT_EQ(fresh.bodies, 4u);
    EXPECT_EQ(fresh.colliders, 6u);
    for (const Physics_state& r : {after_other, after_itself}) {
        EXPECT_EQ(r.bodies, fresh.bodies) << "nothing of the scene before is left";
        EXPECT_EQ(r.colliders, fresh.colliders);
        // Equal hashes need the same step length and the same 90 steps after the last load, so the
        // frame counts of that load must stay alike in all three runs.
        EXPECT_EQ(r.hash, fresh.hash) << "the same poses, bit for bit";
    }
}

}  // namespace

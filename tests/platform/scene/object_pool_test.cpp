/*
 * Checks that the pool hands out a despawned copy of a template again instead of making a new one.
 * Copies come from the engine's copier, so the fixture installs one that counts its calls, and the
 * count tells a fresh copy from a reused one. Mark counts the callbacks a copy receives and
 * carries a value that tells which template it came from. A despawn shows at once, while a
 * destroyed object is checked after a stepped frame, so the order of steps and checks matters.
 */
#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/scene/object_pool.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/type_registry.h"
#include "support/asset_folder.h"
#include "support/test_world.h"

using namespace platform;
using test_support::Test_world;

namespace {

class Mark : public Behaviour {
  public:
    int value = 0;
    int starts = 0, enables = 0, disables = 0;
    void on_start() override { ++starts; }
    void on_enable() override { ++enables; }
    void on_disable() override { ++disables; }
};

// Templates (inactive, as scenes keep them) and a copier standing in for the scene loader's.
class Pool_world : public ::testing::Test {
  protected:
    Pool_world() {
        // The lambda keeps `this`, so each copy made during a test goes through the fixture's own
        // world and counter. The parent argument is ignored.
        world.engine().set_copier([this](const Scene_object& source, Scene& scene, Transform*) {
            ++copies_made;
            auto& o = world.engine().create_object(source.name(), &scene);
            // Set before Mark is added, so a copy of an inactive template receives its component
            // while inactive and its enable callback waits until the pool switches it on.
            o.set_active(source.active_self());
            // The source must carry a Mark, since the result is dereferenced; prefab() sees to
            // that.
            o.add_component<Mark>().value = source.get_component<Mark>()->value;
            return &o;
        });
    }
    Scene_object& prefab(const char* name, int value) {
        auto& o = world.inactive_object(name);
        o.add_component<Mark>().value = value;
        return o;
    }
    Object_pool& pool() { return world.engine().subsystem<Object_pool>(); }

    Test_world world;
    int copies_made = 0;
};

TEST_F(Pool_world, DespawnedCopyIsReusedAtTheNewPoseWithoutStartingAgain) {
    auto& hole = prefab("Hole", 7);
    Scene_object* first = pool().spawn(hole, {1, 2, 3}, Quat::euler(0, 90, 0));
    ASSERT_TRUE(first);
    EXPECT_EQ(copies_made, 1);
    EXPECT_TRUE(first->active_in_hierarchy());
    EXPECT_EQ(first->transform().parent(), nullptr);
    EXPECT_EQ(first->transform().position(), (Vec3{1, 2, 3}));
    EXPECT_EQ(first->get_component<Mark>()->value, 7);
    // The start callback is counted after a frame has run, not at the spawn.
    world.step_frames(1);
    Mark& mark = *first->get_component<Mark>();
    EXPECT_EQ(mark.starts, 1);

    // A plain pointer cannot tell whether its object still lives; the Ref can, and is tested
    // below.
    Ref<Scene_object> ref(first);
    pool().despawn(*first);
    EXPECT_FALSE(first->active_in_hierarchy()) << "a despawn takes effect at once";
    EXPECT_EQ(mark.disables, 1);
    // Keeping the same copy twice would let two later spawns hand out one object.
    pool().despawn(*first);
    EXPECT_EQ(pool().kept_count(hole), 1u) << "a second despawn keeps it once";
    // Gives a wrongly requested destruction time to take effect before the Ref is tested.
    world.step_frames(2);
    ASSERT_TRUE(ref) << "a pooled copy is kept, not destroyed";

    // Parented meanwhile by someone: a spawn still hands it out as a root.
    auto& holder = world.object("Holder");
    first->transform().set_parent(&holder.transform());
    const Quat turn = Quat::euler(10, 20, 30);
    Scene_object* again = pool().spawn(hole, {4, 5, 6}, turn);
    EXPECT_EQ(again, first);
    EXPECT_EQ(copies_made, 1);
    EXPECT_EQ(again->transform().parent(), nullptr);
    EXPECT_LT(distance(again->transform().position(), {4, 5, 6}), 1e-5f);
    EXPECT_LT(distance(again->transform().forward(), turn * Vec3::forward()), 1e-5f);
    EXPECT_TRUE(again->active_in_hierarchy());
    world.step_frames(1);
    EXPECT_EQ(mark.starts, 1);
    // One enable for each of the two spawns, while the start count stays at 1 because the
    // component is the same one.
    EXPECT_EQ(mark.enables, 2);
    EXPECT_EQ(pool().kept_count(hole), 0u);
}

TEST_F(Pool_world, EachSpawnHandsOutADifferentCopyOfItsOwnTemplate) {
    auto& hole = prefab("Hole", 1);
    auto& spark = prefab("Spark", 2);
    Scene_object* a = pool().spawn(hole, {}, {});
    Scene_object* b = pool().spawn(hole, {}, {});
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    pool().despawn(*a);
    pool().despawn(*b);

    Scene_object* s = pool().spawn(spark, {}, {});
    EXPECT_EQ(s->get_component<Mark>()->value, 2) << "a kept copy of another template is not used";
    // Two copies of hole and one of spark; the two kept holes were passed over for spark.
    EXPECT_EQ(copies_made, 3);

    Scene_object* c = pool().spawn(hole, {}, {});
    Scene_object* d = pool().spawn(hole, {}, {});
    EXPECT_NE(c, d);
    // Either order of reuse is accepted, as long as both come from the kept pair.
    EXPECT_TRUE((c == a || c == b) && (d == a || d == b));
    EXPECT_EQ(copies_made, 3);
    // Both kept copies are out again, so this spawn has to make the fourth.
    pool().spawn(hole, {}, {});
    EXPECT_EQ(copies_made, 4);
}

TEST_F(Pool_world, ObjectsThePoolDidNotMakeAreDestroyed) {
    auto& hole = prefab("Hole", 1);
    auto& bullet = world.object("Bullet");
    Ref<Scene_object> bullet_ref(bullet);
    // Nothing links this object to a template, so there is no later spawn it could be kept for.
    pool().despawn(bullet);
    EXPECT_TRUE(bullet.destroy_pending());
    world.step_frames(1);
    EXPECT_FALSE(bullet_ref);

    // A kept copy destroyed by someone else is never handed out again.
    Scene_object* copy = pool().spawn(hole, {}, {});
    Ref<Scene_object> copy_ref(copy);
    pool().despawn(*copy);
    // The pool still holds the copy here and learns of its end from the object's state, not from a
    // call.
    world.engine().destroy(*copy);
    world.step_frames(1);
    ASSERT_FALSE(copy_ref);
    EXPECT_EQ(pool().kept_count(hole), 0u);
    Scene_object* fresh = pool().spawn(hole, {}, {});
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(fresh->alive());
    // The first copy and the fresh one make 2.
    EXPECT_EQ(copies_made, 2);
}

TEST_F(Pool_world, CopiesOfADestroyedTemplateAreDestroyedWhenDespawned) {
    auto& hole = prefab("Hole", 1);
    Ref<Scene_object> copy(pool().spawn(hole, {}, {}));
    world.engine().destroy(hole);
    world.step_frames(1);
    ASSERT_TRUE(copy);
    // With its template gone no spawn could ask for this copy again, so keeping it would hold it
    // for nothing.
    pool().despawn(*copy);
    world.step_frames(1);
    EXPECT_FALSE(copy);
}

TEST(Object_pool, WithoutACopierSpawnGivesNothingAndSaysWhy) {
    // The switch is shared by the whole program, so it is turned back on at the end of the test.
    set_log_to_stderr(false);
    Log_capture log;
    Test_world world;
    auto& hole = world.inactive_object("Hole");
    EXPECT_EQ(world.engine().subsystem<Object_pool>().spawn(hole, {}, {}), nullptr);
    EXPECT_TRUE(log.contains("cannot copy 'Hole'"));
    set_log_to_stderr(true);
}

TEST(Object_pool, TemplatesFromAssetsAreReusedToo) {
    Type_registry registry;
    registry.add<Mark>("Mark").field("value", &Mark::value);
    test_support::Asset_folder folder;
    folder.write_build({"Empty"});
    folder.write_scene("Empty", R"({"objects": []})");
    folder.write_template("Hole",
                          R"({"active": false, "components": [{"type": "Mark", "value": 3}]})");
    Test_world world;
    auto& scenes = world.engine().subsystem<Scene_manager>();
    ASSERT_TRUE(scenes.configure(registry, folder.paths()).empty());
    ASSERT_TRUE(scenes.load_scene_now("Empty"));
    std::vector<Load_error> errors;
    Template_ref hole = scenes.loader()->read_template("Hole", errors);
    ASSERT_TRUE(hole) << errors.size();

    auto& pool = world.engine().subsystem<Object_pool>();
    Scene_object* a = pool.spawn(hole, {0, 0, 1}, {});
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->active_in_hierarchy());
    EXPECT_EQ(a->get_component<Mark>()->value, 3);
    pool.despawn(*a);
    EXPECT_EQ(pool.kept_count(hole), 1u);
    // The kept copy serves the first spawn; the next finds none kept and gets another object.
    EXPECT_EQ(pool.spawn(hole, {0, 0, 2}, {}), a);
    EXPECT_NE(pool.spawn(hole, {0, 0, 3}, {}), a);

    set_log_to_stderr(false);
    Log_capture log;
    EXPECT_EQ(pool.spawn(Template_ref{}, {}, {}), nullptr) << "an empty reference makes nothing";
    EXPECT_TRUE(log.contains("the reference is empty"));
    set_log_to_stderr(true);
}

}  // namespace

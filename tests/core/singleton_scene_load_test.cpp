/*
 * Loads two scenes from files and checks that a scene load ends the old singleton's life and that
 * Instance then finds the new one. Both scenes hold a Keeper whose Label is the scene's name, so
 * the label tells which instance answered. load_scene_now acts at once, whereas load_scene waits
 * for the end of the frame.
 */
#include <gtest/gtest.h>

#include "core/singleton.h"
#include "platform/scene/scene_manager.h"
#include "support/asset_folder.h"
#include "support/test_world.h"

using namespace platform;
using test_support::Asset_folder;
using test_support::Test_world;

namespace {

class Keeper : public Singleton<Keeper> {
  public:
    std::string Label;
    Ref<Scene_object> Partner;
};

TEST(Singleton, AfterASceneLoadRefsReadEmptyAndTheNewSceneInstanceIsFound) {
    Type_registry registry;
    // These names must match the component type and the fields in the scene text below.
    registry.add<Keeper>("Keeper")
        .field("Label", &Keeper::Label)
        .field("Partner", &Keeper::Partner);
    Asset_folder folder;
    folder.write_build({"First", "Second"});
    for (const char* name : {"First", "Second"})
        folder.write_scene(name, std::string(R"({"objects": [{"name": "Partner"},
            {"name": "Keeper", "components": [{"type": "Keeper", "Label": ")") +
                                     name + R"(", "Partner": {"ref": "Partner"}}]}]})");
    Test_world world;
    Scene_manager& scenes = world.engine().subsystem<Scene_manager>();
    scenes.configure(registry, folder.paths());
    ASSERT_TRUE(scenes.load_scene_now("First"));
    ASSERT_NE(Keeper::Instance(), nullptr);
    EXPECT_EQ(Keeper::Instance()->Label, "First");
    // Refs rather than raw pointers, because they read empty once their objects are destroyed with
    // the first scene.
    Ref<Keeper> old_keeper(Keeper::Instance());
    Ref<Scene_object> old_partner = Keeper::Instance()->Partner;
    ASSERT_TRUE(old_partner);

    ASSERT_TRUE(scenes.load_scene("Second"));
    EXPECT_EQ(Keeper::Instance()->Label, "First") << "the change waits for the end of the frame";
    world.step_frames(1);
    EXPECT_FALSE(old_keeper);
    EXPECT_FALSE(old_partner);
    ASSERT_NE(Keeper::Instance(), nullptr);
    EXPECT_EQ(Keeper::Instance()->Label, "Second");
    EXPECT_TRUE(Keeper::Instance()->Partner);
}

}  // namespace

/*
 * Checks what a copied object tree keeps and what it redirects. A scene is read from text, built,
 * and copied through instantiate with a copier that works from the type registry. References and
 * event listeners aimed inside the tree must follow the copy, while those aimed outside keep their
 * target. A component type missing from the registry is dropped with a log line.
 */
#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/scene/scene_copier.h"
#include "platform/scene/scene_loader.h"
#include "scene_probe.h"
#include "support/asset_folder.h"
#include "support/test_world.h"

using namespace platform;
using namespace scene_probe;
using test_support::Asset_folder;
using test_support::Test_world;

namespace {

// Never registered, so the copier has no fields or name to make it from.
class Unlisted : public Behaviour {};

TEST(Scene_copier, CopiesFieldsAndPointsInnerReferencesAtTheCopy) {
    Type_registry registry;
    register_probe_types(registry);
    Asset_folder folder;
    Scene_loader loader(registry, folder.paths());
    Test_world world;
    // Has to come before instantiate, and uses the loader's registry so that reading and copying
    // know the same types.
    install_copier(world.engine(), registry);
    // B lies outside A and is the target that must stay. Inner is inactive with a disabled
    // component, so both flags must travel with the copy as well.
    Scene_read r = loader.read_scene_text(R"({"name": "T", "objects": [
        {"name": "B", "components": [{"type": "Probe_target"}]},
        {"name": "A", "tag": "Player", "layer": 3, "components": [{"type": "Probe", "Count": 9,
            "Target": {"ref": "A/Inner"}, "Target_probe": {"ref": "A/Inner"}, "Any": {"ref": "B"},
            "Targets": [{"ref": "A/Inner"}, {"ref": "B"}],
            "On_fire": [{"object": "A/Inner", "component": "Probe_target", "method": "Hit"},
                        {"object": "B", "component": "Probe_target", "method": "Set_int", "argument": 2}]}],
         "children": [{"name": "Inner", "active": false, "components": [{"type": "Probe_target", "enabled": false}]}]}]})",
                                          "T.json");
    ASSERT_TRUE(r.ok()) << to_string(r.errors);
    Scene& s = loader.build(world.engine(), *r.scene);
    Scene_object& a = *find_by_path(s, "A");
    a.add_component<Unlisted>();
    Probe_target& outside = *find_by_path(s, "B")->get_component<Probe_target>();
    Probe_target& inner = *find_by_path(s, "A/Inner")->get_component<Probe_target>();

    // Started before the copy is made, so that the message about the left-out type is caught.
    Log_capture log;
    Scene_object* copy = world.engine().instantiate(a, Vec3{0, 0, 9}, Quat::identity());
    ASSERT_NE(copy, nullptr);
    Probe& p = *copy->get_component<Probe>();
    Transform* copy_inner = copy->transform().find("Inner");
    ASSERT_NE(copy_inner, nullptr);
    Probe_target& copied_target = *copy_inner->object().get_component<Probe_target>();

    EXPECT_EQ(p.count_at_create, 9) << "the copy wakes after its fields are set";
    EXPECT_EQ(copy->tag(), "Player");
    EXPECT_EQ(copy->layer(), 3);
    EXPECT_FALSE(copy_inner->object().active_self());
    EXPECT_FALSE(copied_target.enabled());
    EXPECT_EQ(p.Target.get(), &copy_inner->object());
    EXPECT_EQ(p.Target_probe.get(), &copied_target);
    EXPECT_EQ(p.Any.get(), &outside) << "references outside the copied tree are kept";
    ASSERT_EQ(p.Targets.size(), 2u);
    EXPECT_EQ(p.Targets[0].get(), &copied_target);
    EXPECT_EQ(p.Targets[1].get(), &outside);
    // Fires both copied listeners: Hit reaches the copied Inner and Set_int reaches B itself with
    // 2.
    p.On_fire.invoke();
    EXPECT_EQ(copied_target.calls, std::vector<std::string>{"Hit"});
    EXPECT_TRUE(inner.calls.empty()) << "the original's listener is not the copy's";
    EXPECT_EQ(outside.calls, std::vector<std::string>{"Set_int 2"});
    EXPECT_EQ(copy->get_component<Unlisted>(), nullptr);
    EXPECT_TRUE(log.contains("Unlisted is not registered and is left out"));
}

}  // namespace

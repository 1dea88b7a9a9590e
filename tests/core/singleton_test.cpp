/*
 * Checks that Instance finds an active component, keeps it while it lives and searches again once
 * it is gone, whether it was destroyed by itself or with its scene.
 */
#include <gtest/gtest.h>

#include "core/singleton.h"
#include "support/test_world.h"

using test_support::Test_world;

namespace {

class Only : public Singleton<Only> {};

TEST(Singleton, FindsTheActiveInstanceAndSearchesAgainAfterItIsDestroyed) {
    Test_world world;
    auto& hidden = world.inactive_object("Hidden");
    hidden.add_component<Only>();
    EXPECT_EQ(Only::Instance(), nullptr) << "an inactive behaviour is not found";

    auto& first_object = world.object("First");
    Only& first = first_object.add_component<Only>();
    EXPECT_EQ(Only::Instance(), &first);
    // Now two instances are active, and the cached one must still be returned.
    hidden.set_active(true);
    EXPECT_EQ(Only::Instance(), &first) << "the cached instance stays while it lives";

    world.engine().destroy(first_object);
    world.step_frames(1);
    EXPECT_EQ(Only::Instance(), hidden.get_component<Only>()) << "searched again after destruction";
}

TEST(Singleton, FindsTheNewSceneInstanceAfterTheSceneIsReplaced) {
    Test_world world;
    // Compared only before the change; afterwards it points at a destroyed component.
    Only* old_one = &world.object().add_component<Only>();
    EXPECT_EQ(Only::Instance(), old_one);
    world.engine().request_scene_change([&] {
        world.engine().unload_all_scenes();
        world.engine().create_scene("Next");
        world.object("New").add_component<Only>();
    });
    world.step_frames(1);
    ASSERT_NE(Only::Instance(), nullptr);
    EXPECT_EQ(Only::Instance()->object().scene().name(), "Next");
}

}  // namespace

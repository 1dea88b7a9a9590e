#pragma once
// A headless world whose scene manager reads a small build written by the test, with the
// game's types, plus the helpers that the scene-flow tests share.

#include <string>
#include <vector>

#include "game/game_types.h"
#include "platform/input/input.h"
#include "platform/scene/scene_manager.h"
#include "support/asset_folder.h"
#include "support/test_world.h"

namespace flow_test {

// A scene with one empty object, so that loads of it can be told apart by name.
inline std::string plain_scene(const std::string& name) {
    return R"({"name": ")" + name + R"(", "objects": [{"name": "Marker_)" + name + R"("}]})";
}

struct Flow_world {
    // Nothing written: for tests that configure the scene manager with other assets.
    Flow_world() = default;
    // Writes `build` (plain scenes for every name not written by the test later) and
    // configures the scene manager with it.
    explicit Flow_world(const std::vector<std::string>& build) {
        assets.write_build(build);
        for (const std::string& name : build) assets.write_scene(name, plain_scene(name));
    }

    // Reads the build; call after the test has written its own scenes.
    platform::Scene_manager& configure() {
        auto& s = scenes();
        auto errors = s.configure(game_registry(), assets.paths());
        EXPECT_TRUE(errors.empty());
        return s;
    }

    platform::Scene_manager& scenes() {
        return world.engine().subsystem<platform::Scene_manager>();
    }
    std::string active() {
        platform::Scene* s = world.engine().active_scene();
        return s ? s->name() : std::string();
    }
    // Presses `key` in the next frame and releases it in the frame after; steps both.
    void press(platform::Key_code key) {
        long long next = world.engine().time().frame + 1;
        world.engine().subsystem<platform::Input>().set_script(
            platform::Input_script().key_press(next, key));
        world.step_frames(2);
    }
    // Taps the named UI object in the next frame; the click lands in the frame after.
    void tap(const std::string& name) {
        long long next = world.engine().time().frame + 1;
        world.engine().subsystem<platform::Input>().set_script(
            platform::Input_script().tap(next, name));
        world.step_frames(2);
    }

    test_support::Test_world world;
    test_support::Asset_folder assets;
};

}  // namespace flow_test

// The editor in the window: scripted pointer and keys on the game's executable pick an object,
// drag it and save, and the saved file is checked.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "game/game_types.h"
#include "platform/assets/json_file.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/scene/scene_document.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_manager.h"
#include "support/asset_folder.h"
#include "support/file_bytes.h"
#include "support/ragshot_process.h"
#include "support/test_world.h"

using namespace platform;

namespace {

// Runs the executable; its exit code and what it printed.
std::pair<int, std::string> run_game(const std::vector<std::string>& args) {
    const test_support::Finished run = test_support::run_ragshot(args);
    return {run.exit_code, run.output};
}

}  // namespace

TEST(Editor_window, PicksDragsAndSavesOnlyThatObjectsPosition) {
    test_support::Asset_folder assets;
    assets.copy_from(test_support::shipped_assets());
    const std::string before = assets.read("scenes/Level_1.json");

    // Where the cannon is on the screen, through the scene's camera (the editor starts there).
    Vec3 on_screen;
    {
        test_support::Test_world world;
        world.engine().subsystem<Screen>().set_size(1280, 720);
        auto& scenes = world.engine().subsystem<Scene_manager>();
        ASSERT_TRUE(scenes.configure(game_registry(), assets.paths()).empty());
        ASSERT_TRUE(scenes.load_scene_now("Level_1"));
        Scene_object* cannon = find_by_path(*world.engine().active_scene(), "Cannon");
        ASSERT_TRUE(cannon);
        on_screen = Camera::main()->world_to_screen(cannon->transform().position());
    }
    const std::string x = std::to_string(static_cast<int>(on_screen.x));
    const std::string y = std::to_string(static_cast<int>(on_screen.y));
    const std::string x2 = std::to_string(static_cast<int>(on_screen.x) + 160);
    test_support::Temp_dir dir;
    auto [code, output] =
        run_game({"--edit", "--scene", "Level_1", "--assets", assets.root().string(), "--data-dir",
                  (dir / "data").string(), "--size", "1280x720", "--frames", "12", "--screenshot",
                  (dir / "edit.png").string(), "--input",
                  "1 pointer_down " + x + " " + y + "; 2 pointer_move " + x2 + " " + y +
                      "; 3 pointer_move " + x2 + " " + y + "; 4 pointer_up " + x2 + " " + y +
                      "; 5 key_down LeftControl; 6 key S; 8 key_up LeftControl"});
    ASSERT_EQ(code, 0) << output;

    const std::string after = assets.read("scenes/Level_1.json");
    std::string error;
    std::optional<Scene_document> saved = Scene_document::from_text(after, error);
    ASSERT_TRUE(saved) << error;
    std::optional<Vec3> moved = saved->vec3("Cannon", "position");
    ASSERT_TRUE(moved);
    EXPECT_GT(moved->x, 1);  // 160 pixels to the right, on a one-unit grid
    EXPECT_EQ(moved->x, std::round(moved->x));
    EXPECT_EQ(moved->y, 1.2f);
    // Every other byte is as it was.
    std::string expected = before;
    const size_t cannon = expected.find("\"name\": \"Cannon\"");
    ASSERT_NE(cannon, std::string::npos);
    const size_t value = expected.find("[0, 1.2, 0]", cannon);
    ASSERT_NE(value, std::string::npos);
    expected.replace(
        value, 11,
        "[" + format_scene_number(moved->x) + ", 1.2, " + format_scene_number(moved->z) + "]");
    EXPECT_EQ(after, expected);

    auto [valid, says] = run_game({"--validate", "--assets", assets.root().string()});
    EXPECT_EQ(valid, 0) << says;
}

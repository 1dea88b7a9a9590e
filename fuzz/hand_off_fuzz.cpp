// The hand-off keys read by the loading scene: the input's first four bytes are
// "Load_scene_ID" and the rest "Load_scene_name". Whatever they hold, the loading scene ends
// in a scene of the build: the one they name, or the first scene when they name none.

#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "game/game_types.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_manager.h"
#include "scenes/scene_hand_off.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {
fs::path g_assets;
// The position is the number an id selects: 0 is First, 2 is L2. First is also the fallback.
const std::vector<std::string> k_build = {"First", "Loading", "L2", "L3"};
// Bounds the wait: a loading scene that never hands over leaves the loop and fails the final
// check.
constexpr int k_most_frames = 20;

// The name goes into the JSON unescaped, which holds for the fixed plain names in k_build.
std::string plain_scene(const std::string& name) {
    return R"({"name": ")" + name + R"(", "objects": [{"name": "Marker"}]})";
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_log();
    g_assets = fuzz::scratch_dir() / "assets";
    fs::create_directories(g_assets / "scenes");
    std::string build = R"({"scenes": [)";
    for (std::size_t i = 0; i < k_build.size(); ++i) {
        build += (i ? ", \"" : "\"") + k_build[i] + "\"";
        // Loading is left out here because its own file, with the LevelLoading component, is
        // written below.
        if (k_build[i] != "Loading")
            fuzz::write_file(g_assets / "scenes" / (k_build[i] + ".json"), plain_scene(k_build[i]));
    }
    fuzz::write_file(g_assets / "build.json", build + "]}");
    fuzz::write_file(g_assets / "scenes" / "Loading.json", R"({"name": "Loading", "objects": [
        {"name": "Loader", "components": [{"type": "LevelLoading"}]}]})");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    std::int32_t id = 0;
    // Copying avoids a misaligned read; the bytes 02 00 00 00 give 2 on a little-endian machine.
    std::memcpy(&id, data, sizeof id);
    const std::string name(fuzz::as_text(data + 4, size - 4));

    // Declared before the engine, so it is destroyed after it and the store stays current
    // throughout the engine's life.
    fuzz::Game_context context;
    context.store().set_int(scene_hand_off::k_id_key, id);
    context.store().set_string(scene_hand_off::k_name_key, name);
    Engine engine;
    Scene_manager& scenes = engine.subsystem<Scene_manager>();
    fuzz::require(scenes.configure(game_registry(), Asset_paths(g_assets)).empty(), "the build reads");
    fuzz::require(scenes.load_scene_now("Loading"), "the loading scene loads");

    for (int frame = 0; frame < k_most_frames && engine.active_scene()->name() == "Loading";
         ++frame) {
        engine.step_frame(1.0f / 60.0f);
        scenes.wait_for_background_work();
    }
    // A name that is not empty wins over the id, even when it is unknown: "L3" with id 2 expects
    // L3, "X" with id 2 expects First, and an empty name with id 2 expects L2. Negative ids and
    // ids from 4 up keep First.
    std::string expected = "First";
    if (!name.empty()) {
        if (scenes.build_list().index_of(name) >= 0) expected = name;
    } else if (id >= 0 && id < static_cast<int>(k_build.size())) {
        expected = k_build[static_cast<std::size_t>(id)];
    }
    // Id 1 or the name "Loading" would lead back to the loading scene itself, so First is expected
    // instead.
    if (expected == "Loading") expected = "First";
    fuzz::require(engine.active_scene()->name() == expected,
                  "the loading scene ends in the scene handed off, or the first one");
    return 0;
}

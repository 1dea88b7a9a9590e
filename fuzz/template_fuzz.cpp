// Template files: the input is templates/Fuzzed.json beside copies of the shipped templates,
// used twice by a small scene. A template with errors stops the scene that uses it, with errors
// that name the template and the scene object that used it.

#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "game/game_types.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_loader.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {
fs::path g_assets;

constexpr const char* k_scene = R"({"name": "Uses_template", "objects": [
  {"template": "Fuzzed", "name": "First"},
  {"name": "Holder", "children": [{"template": "Fuzzed", "name": "Second", "position": [0, 1, 0]}]}
]})";
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_log();
    g_assets = fuzz::scratch_dir() / "assets";
    fs::create_directories(g_assets / "scenes");
    fs::copy(fs::path(RAGSHOT_SOURCE_ASSETS) / "templates", g_assets / "templates",
             fs::copy_options::recursive);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::write_file(g_assets / "templates" / "Fuzzed.json", fuzz::as_text(data, size));
    // A loader keeps what it has read; a new one reads the new file.
    const Scene_loader loader(game_registry(), Asset_paths(g_assets));
    Scene_read read = loader.read_scene_text(k_scene, "scenes/Uses_template.json");
    if (!read.ok()) {
        fuzz::require(read.scene == nullptr && !read.errors.empty(),
                      "a scene with errors comes with its errors and no data");
        for (const Load_error& e : read.errors)
            fuzz::require(!e.file.empty() && !e.message.empty(),
                          "every error names its file and says what is wrong");
        return 0;
    }
    fuzz::Game_context context;
    Engine engine;
    loader.build(engine, *read.scene);
    engine.step_frame(1.0f / 60.0f);
    return 0;
}

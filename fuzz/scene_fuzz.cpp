// Scene files: any text is read and checked; a scene without errors is built and runs a frame.
// Every error names the file, and a scene is either loaded whole or not at all.

#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "game/game_types.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_loader.h"

using namespace platform;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_log();
    fuzz::scratch_dir();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The shipped templates stay readable by name, so that scenes can use them.
    static const Scene_loader loader(game_registry(), Asset_paths(RAGSHOT_SOURCE_ASSETS));
    const std::string file = "scenes/Fuzzed.json";
    Scene_read read = loader.read_scene_text(fuzz::as_text(data, size), file);
    if (!read.ok()) {
        fuzz::require(read.scene == nullptr && !read.errors.empty(),
                      "a scene with errors comes with its errors and no data");
        for (const Load_error& e : read.errors)
            fuzz::require(e.to_string().find(e.file) != std::string::npos && !e.message.empty(),
                          "every error names its file and says what is wrong");
        return 0;
    }
    fuzz::Game_context context;
    Engine engine;
    loader.build(engine, *read.scene);
    fuzz::require(engine.object_count() == read.scene->object_count(),
                  "a scene read without errors makes every object it holds");
    engine.step_frame(1.0f / 60.0f);
    return 0;
}

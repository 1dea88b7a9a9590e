// Asset packs: any bytes either open as a pack whose every file reads back inside it, or are
// refused with a message naming the pack. An opened pack encodes again to a pack with the same
// files, and the build list and scenes in it read through the scene loader without a crash.

#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz_support.h"
#include "game/game_types.h"
#include "platform/assets/asset_paths.h"
#include "platform/assets/asset_reader.h"
#include "platform/scene/build_list.h"
#include "platform/scene/scene_loader.h"

using namespace platform;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_log();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto pack = make_memory_pack_reader(bytes, "fuzzed.pak", error);
    if (!pack) {
        fuzz::require(error.starts_with("fuzzed.pak: "), "an error names the pack");
        return 0;
    }
    std::vector<std::pair<std::string, std::string>> files;
    std::uint64_t total = 0;
    for (const std::string& name : pack->list("")) {
        fuzz::require(is_valid_pack_name(name), "a packed name stays inside the root");
        auto read = pack->read(name, &error);
        fuzz::require(read.has_value(), "a listed file reads");
        total += read->size();
        files.emplace_back(name, std::move(*read));
    }
    fuzz::require(total <= size, "the files lie inside the pack");
    auto again = make_memory_pack_reader(encode_asset_pack(files), "again.pak", error);
    fuzz::require(again && again->list("") == pack->list(""), "an opened pack encodes again");

    // The same bytes as a pack file the game would play from.
    static const std::filesystem::path file = fuzz::scratch_dir() / "fuzzed.pak";
    fuzz::write_file(file, bytes);
    Asset_paths paths(file);
    fuzz::require(paths.reader() != nullptr, "a pack that parses from memory opens from a file");
    std::vector<Load_error> errors;
    Build_list build = Build_list::read(paths.build_file(), errors);
    const Scene_loader loader(game_registry(), paths);
    for (const std::string& name : build.names()) loader.read_scene(name);
    return 0;
}

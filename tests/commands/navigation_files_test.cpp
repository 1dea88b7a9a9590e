/*
 * Bakes, loads and validates the navigation mesh of one small scene, and compares what the game
 * does with a good mesh file, a spoiled one and none. Yard_assets writes the scenes, the
 * in-process ragshot command bakes or validates them, and Loaded_yard loads Yard and keeps the
 * readings a test compares. Order matters: Loaded_yard sees the folder as it is when constructed,
 * so a test bakes or spoils the file first.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/base/log.h"
#include "platform/navigation/navigation.h"
#include "platform/scene/scene_manager.h"
#include "ragshot_run.h"
#include "support/asset_folder.h"
#include "support/file_bytes.h"
#include "support/test_world.h"

using namespace platform;
using app_test::ragshot;
using test_support::Asset_folder;

namespace {

// A yard with a wall across it, between a walker's start and goal; and a menu without surfaces.
constexpr const char* k_yard = R"({"objects": [
    {"name": "Floor", "components": [{"type": "Nav_surface", "size": [30, 0, 30]}]},
    {"name": "Wall", "position": [WALL_X, 1, 0],
     "components": [{"type": "Nav_surface", "shape": "box", "size": [8, 2, 2], "obstacle": true}]}]})";

// Puts the wall's x in place of the six characters WALL_X. std::to_string writes six decimals, so
// yard(0.5f) has the position [0.500000, 1, 0], which is still valid JSON. The placeholder must
// stay in k_yard: without it find returns npos and replace throws std::out_of_range.
std::string yard(float wall_x) {
    std::string s = k_yard;
    s.replace(s.find("WALL_X"), 6, std::to_string(wall_x));
    return s;
}

// Menu is listed before Yard and so has build index 0, which the argument test relies on. No mesh
// file is written here, so a load before any bake has to build the mesh.
struct Yard_assets {
    Yard_assets() {
        folder.write_build({"Menu", "Yard"});
        folder.write_scene("Menu", R"({"objects": [{"name": "Title"}]})");
        folder.write_scene("Yard", yard(0));
    }
    // Only names the place, in the scenes folder under the scene's name; the file is there once
    // the bake command has run.
    std::filesystem::path baked() const { return folder.root() / "scenes" / "Yard.navmesh"; }
    Asset_folder folder;
};

// Loads Yard as the game does, with the log captured: its mesh, the path around the wall and
// what was logged.
struct Loaded_yard {
    // ASSERT macros return from their function and cannot be used in a constructor, so a failed
    // step here is recorded and the rest still runs. The members then keep their defaults, which
    // the tests' own checks meet.
    explicit Loaded_yard(const Asset_folder& folder) {
        set_log_to_stderr(false);
        auto& scenes = world.engine().subsystem<Scene_manager>();
        EXPECT_TRUE(scenes.configure(game_registry(), folder.paths()).empty());
        EXPECT_TRUE(scenes.load_scene("Yard"));
        world.step_frames(1);
        auto& nav = world.engine().subsystem<Navigation>();
        baked = nav.mesh_was_baked();
        polygons = nav.polygon_count();
        // Start and goal both lie at x 0, on either side of the wall at z 0, so the straight line
        // between them is blocked. When no path is found corners stays empty, and the tests' size
        // checks fail.
        if (auto path = nav.find_path({0, 0, -6}, {0, 0, 6})) corners = path->corners;
    }
    // The switch outlives this object, so without this line later tests would run with stderr
    // logging off.
    ~Loaded_yard() { set_log_to_stderr(true); }
    // Members are built in this order and destroyed in reverse, so the capture starts before the
    // world exists and ends after it is gone.
    Log_capture log;
    test_support::Test_world world;
    bool baked = false;
    int polygons = 0;
    std::vector<Vec3> corners;
};

TEST(Navigation_files, ABakedMeshIsLoadedInsteadOfBuiltAndGivesTheSamePaths) {
    Yard_assets assets;
    // Loaded before the bake, so its polygon count and corners come from a mesh built from the
    // scene and serve as the reference for the baked one.
    const auto built = std::make_unique<Loaded_yard>(assets.folder);
    EXPECT_FALSE(built->baked);
    ASSERT_GE(built->corners.size(), 2u) << "around the wall";

    auto bake = ragshot({"--bake-navigation", "--assets", assets.folder.root().string()});
    ASSERT_EQ(bake.code, 0) << bake.err;
    EXPECT_EQ(bake.out, "baked " + assets.baked().string() + "\n") << "the menu has nothing to bake";

    Loaded_yard loaded(assets.folder);
    EXPECT_TRUE(loaded.baked);
    EXPECT_TRUE(loaded.log.contains("navigation mesh for Yard: ")) << "once, marked baked";
    EXPECT_TRUE(loaded.log.contains(" ms (baked)"));
    EXPECT_EQ(loaded.polygons, built->polygons);
    EXPECT_EQ(loaded.corners, built->corners);

    auto check = ragshot({"--validate", "--assets", assets.folder.root().string()});
    EXPECT_EQ(check.code, 0) << check.err;
}

// Whatever is wrong with the file, the game builds the mesh from the scene and says why, and
// --validate fails naming the file.
TEST(Navigation_files, AStaleOrBrokenFileIsBuiltAroundAndFailsValidation) {
    // The two texts are what the game logs and what --validate prints after the file's path. A
    // plain function pointer takes only lambdas without captures, so each gets the folder through
    // its argument.
    struct Case {
        const char* name;
        void (*spoil)(Yard_assets&);
        const char* runtime_warning;
        const char* validate_error;
    };
    // The first case leaves the mesh file whole and moves the wall under it; the others change the
    // file itself.
    const Case cases[] = {
        {"the wall moved",
         [](Yard_assets& a) { a.folder.write_scene("Yard", yard(0.5f)); },
         "is stale (the walkable geometry changed since it was baked)",
         "does not match the walkable geometry of scene 'Yard'"},
        {"cut short",
         [](Yard_assets& a) {
             // Half of the file must still hold the whole header, since the expected message
             // quotes what the header gives.
             const std::string bytes = test_support::read_file(a.baked());
             test_support::write_file(a.baked(), bytes.substr(0, bytes.size() / 2));
         },
         "is cut short (its header gives", "is cut short (its header gives"},
        {"tile counts inflated, the digest true (used to end the game in SIGSEGV)",
         [](Yard_assets& a) {
             // Detour's tile header follows ours (32 bytes); its polygon count is its 7th int.
             std::string bytes = test_support::read_file(a.baked());
             std::int32_t polygons = 0;
             // The count sits at byte 56: 32 bytes of our header, then 24 for the six ints before
             // it. memcpy reads it from the char buffer without an aliasing or alignment problem.
             std::memcpy(&polygons, bytes.data() + 32 + 24, 4);
             // A count of 10 would become 640 while the file keeps its length, so it is the counts
             // that give the file away and not its size.
             polygons *= 64;
             std::memcpy(bytes.data() + 32 + 24, &polygons, 4);
             test_support::write_file(a.baked(), bytes);
         },
         "is broken: the header counts", "is broken: the header counts"},
        {"not a mesh at all",
         [](Yard_assets& a) { test_support::write_file(a.baked(), "hello"); },
         "is not a baked navigation mesh", "is not a baked navigation mesh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case, so that no damage carries over to the next.
        Yard_assets assets;
        ASSERT_EQ(ragshot({"--bake-navigation", "--assets", assets.folder.root().string()}).code, 0);
        c.spoil(assets);

        Loaded_yard loaded(assets.folder);
        EXPECT_FALSE(loaded.baked);
        EXPECT_GE(loaded.corners.size(), 2u) << "built from the scene, paths as ever";
        EXPECT_TRUE(loaded.log.contains(c.runtime_warning));
        EXPECT_TRUE(loaded.log.contains(assets.baked().string()));

        auto check = ragshot({"--validate", "--assets", assets.folder.root().string()});
        EXPECT_EQ(check.code, 1);
        // Path and reason are searched for as one string, so the reason must stand right after the
        // name of the file it is about.
        EXPECT_NE(check.err.find(assets.baked().string() + ": " + c.validate_error),
                  std::string::npos)
            << check.err;

        // Baking again mends it.
        ASSERT_EQ(ragshot({"--bake-navigation", "--scene", "Yard", "--assets",
                           assets.folder.root().string()})
                      .code,
                  0);
        EXPECT_EQ(ragshot({"--validate", "--assets", assets.folder.root().string()}).code, 0);
    }
}

// Refused arguments exit with 2, while a scene with nothing to bake is a success. --scene takes a
// name or a build index: "0" is Menu.
TEST(Navigation_files, BakeArgumentsAndFilesBesideNoSceneOfTheBuild) {
    Yard_assets assets;
    const std::string root = assets.folder.root().string();
    auto unknown = ragshot({"--bake-navigation", "--scene", "Nowhere", "--assets", root});
    EXPECT_EQ(unknown.code, 2);
    EXPECT_NE(unknown.err.find("--scene Nowhere: no such scene in the build"), std::string::npos);
    auto mixed = ragshot({"--bake-navigation", "--headless", "--assets", root});
    EXPECT_EQ(mixed.code, 2);
    auto menu = ragshot({"--bake-navigation", "--scene", "0", "--assets", root});
    EXPECT_EQ(menu.code, 0);
    EXPECT_EQ(menu.out, "Menu: no navigation surfaces, nothing to bake\n");
    EXPECT_FALSE(std::filesystem::exists(assets.folder.root() / "scenes" / "Menu.navmesh"));

    // A mesh file that belongs to no scene of the build is only warned about, so the exit code
    // stays 0.
    assets.folder.write("scenes/Old.navmesh", "left over");
    auto check = ragshot({"--validate", "--assets", root});
    EXPECT_EQ(check.code, 0) << check.err;
    EXPECT_NE(check.err.find("warning: " + (assets.folder.root() / "scenes" / "Old.navmesh").string() +
                             " is the navigation mesh of no scene of the build"),
              std::string::npos)
        << check.err;
}

}  // namespace

/*
 * Checks how a shader name becomes GLSL sources for the two stages, from a single file or from a
 * .vert and .frag pair. Most tests call load_shader on a temporary assets folder filled with small
 * files, and look at the sources or the error text. The last one goes through the engine's
 * Shader_library, which finds its folder by way of the scene manager's configuration and remembers
 * what it has reported.
 */
#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/render/shader_library.h"
#include "platform/scene/scene_manager.h"
#include "support/asset_folder.h"
#include "support/shipped_templates.h"
#include "support/test_world.h"

using namespace platform;
using test_support::Asset_folder;
using test_support::Test_world;

namespace {

TEST(Shader_library, TheShippedBlackWhiteShaderGivesBothStagesOfGlsl330Core) {
    Shader_result r = load_shader(test_support::shipped_assets(), "Hidden/BlackWhiteShader");
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.shader->file.filename(), "BlackWhiteShader.glsl");
    // One file serves both stages, told apart by a define. It is inserted after the first line
    // because GLSL requires #version to come before anything else but comments and blank space.
    EXPECT_TRUE(r.shader->vertex_source.starts_with("#version 330 core\n#define VERTEX\n"));
    EXPECT_TRUE(r.shader->fragment_source.starts_with("#version 330 core\n#define FRAGMENT\n"));
    ASSERT_NE(r.shader->cpu_program, nullptr);
    // The program does in C++ what the shader does to a pixel: 0.299 * 1 + 0.587 * 0.5 = 0.5925 in
    // all three channels, with alpha passed through.
    Color grey = r.shader->cpu_program({1, 0.5f, 0, 0.25f}, Color::white());
    EXPECT_FLOAT_EQ(grey.r, 0.299f + 0.587f * 0.5f);
    EXPECT_EQ(grey.r, grey.g);
    EXPECT_EQ(grey.g, grey.b);
    EXPECT_EQ(grey.a, 0.25f);
}

TEST(Shader_library, NamesThatCouldLeaveTheShadersFolderAreRefused) {
    Asset_folder folder;
    // This file lies one level above the shaders folder and its content is acceptable, so a name
    // that reached it would load. That leaves the name check as the reason for the refusals below.
    folder.write("secret.glsl", "#version 330 core\n// VERTEX FRAGMENT\n");
    // The words VERTEX and FRAGMENT in a comment are enough for the loader to accept the file as
    // having both parts.
    folder.write("shaders/Ok/x.glsl", "#version 330 core\n// VERTEX FRAGMENT\n");
    ASSERT_TRUE(load_shader(folder.root(), "Ok/x")) << "the control case reads";
    // Besides steps upwards and absolute paths, the list has empty parts, a backslash, a home
    // folder sign and a name with its extension, which the loader adds itself.
    for (const char* name : {"../secret", "Ok/../../secret", "/secret", "Ok//x", "Ok/", "", "Ok\\x",
                             "Ok/x.glsl", "~/secret"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(is_valid_shader_name(name));
        Shader_result r = load_shader(folder.root(), name);
        EXPECT_FALSE(r);
        EXPECT_NE(r.error.find("not a shader name"), std::string::npos) << r.error;
    }
}

TEST(Shader_library, BrokenOrMissingFilesAreNamedInTheMessage) {
    Asset_folder folder;
    folder.write("shaders/Pair.vert", "#version 330 core\nvoid main() {}\n");
    folder.write("shaders/Pair.frag", "#version 330 core\nvoid main() {}\n");
    folder.write("shaders/Half.vert", "#version 330 core\nvoid main() {}\n");
    folder.write("shaders/NoVersion.glsl", "#ifdef VERTEX\n#endif\n#ifdef FRAGMENT\n#endif\n");
    folder.write("shaders/OneStage.glsl", "#version 330 core\n#ifdef FRAGMENT\n#endif\n");

    Shader_result pair = load_shader(folder.root(), "Pair");
    ASSERT_TRUE(pair) << pair.error;
    // A file of a pair is used as it stands, with no define inserted, since it holds one stage
    // already.
    EXPECT_EQ(pair.shader->vertex_source, "#version 330 core\nvoid main() {}\n");
    // A shader without a C++ counterpart still loads; its cpu_program is null, so callers have to
    // test it.
    EXPECT_EQ(pair.shader->cpu_program, nullptr);

    struct Case {
        const char* name;
        const char* message;
    };
    // The messages are matched in part, and the folder is checked separately because its path
    // differs from run to run.
    for (Case c : {Case{"Missing", "Missing' not found"}, Case{"Half", "Half.frag is missing"},
                   Case{"NoVersion", "NoVersion.glsl does not begin with a #version line"},
                   Case{"OneStage", "OneStage.glsl has no VERTEX part"}}) {
        SCOPED_TRACE(c.name);
        Shader_result r = load_shader(folder.root(), c.name);
        EXPECT_FALSE(r);
        EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
        EXPECT_NE(r.error.find((folder.root() / "shaders").string()), std::string::npos)
            << "the folder looked in is named: " << r.error;
    }
}

TEST(Shader_library, AnEngineReadsFromItsAssetsAndReportsAMissingShaderOnce) {
    Asset_folder folder;
    folder.write_build({});
    folder.write("shaders/Own.glsl", "#version 330 core\n// VERTEX FRAGMENT\n");
    Test_world world;
    // This tells the engine which assets folder to use, so it comes before the first find().
    world.engine().subsystem<Scene_manager>().configure(test_support::platform_registry(),
                                                        folder.paths());
    auto& library = world.engine().subsystem<Shader_library>();
    EXPECT_TRUE(library.find("Own"));
    Log_capture log;
    // Log_capture starts after "Own" was found, and the same missing name is then asked for twice:
    // both calls fail, but the message is logged once.
    EXPECT_FALSE(library.find("Hidden/BlackWhiteShader")) << "not in this assets folder";
    EXPECT_FALSE(library.find("Hidden/BlackWhiteShader"));
    EXPECT_EQ(log.count("shader 'Hidden/BlackWhiteShader' not found"), 1u);
}

}  // namespace

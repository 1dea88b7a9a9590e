#pragma once
// Shaders by name, from the assets' shaders/ folder: "Hidden/BlackWhiteShader" is
// shaders/Hidden/BlackWhiteShader.glsl, one GLSL 330 core file whose stages are chosen by the
// VERTEX and FRAGMENT macros (the loader defines one after the #version line), or the pair
// shaders/Hidden/BlackWhiteShader.vert and .frag. Names are parts of letters, digits, '_' and
// '-' joined by '/', so that a name from scene data cannot leave the folder.
//
// Shaders the engine ships also have their colour rule here as a CPU function, which post
// effects use when frames are made without a window (render/post_render.h).

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/math/vec.h"
#include "platform/scene/engine.h"

namespace platform {

// The colour of an output pixel from the source pixel under it and the material's main colour.
using Pixel_program = Color (*)(Color source, Color material_color);

struct Shader {
    std::string name;
    // The file (or the .frag of a pair) it was read from.
    std::filesystem::path file;
    // Complete sources of each stage, #version line first.
    std::string vertex_source;
    std::string fragment_source;
    // The same rule on the CPU; null when the engine has none for this shader.
    Pixel_program cpu_program = nullptr;
};

// A shader, or why there is none.
struct Shader_result {
    std::shared_ptr<const Shader> shader;
    // Names the shader, the files looked for and what is wrong; empty on success.
    std::string error;
    explicit operator bool() const { return shader != nullptr; }
};

// True for names of one or more parts of letters, digits, '_' and '-', joined by single '/'.
bool is_valid_shader_name(std::string_view name);

// Reads the shader `name` from <assets_root>/shaders/ (see above).
Shader_result load_shader(const std::filesystem::path& assets_root, std::string_view name);

// The CPU form of a shader the engine ships, or null.
Pixel_program cpu_program_of(std::string_view name);

// The shaders of one engine, read from its assets folder (media_root) on first use and kept.
class Shader_library : public Subsystem {
  public:
    using Subsystem::Subsystem;

    // The shader of that name; the error (a bad name, missing or broken files) is logged the
    // first time a name is asked for, and the same result is returned afterwards.
    const Shader_result& find(std::string_view name);

  private:
    std::unordered_map<std::string, Shader_result> shaders_;
};

}  // namespace platform

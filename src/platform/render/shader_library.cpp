/*
 * Turns a shader name into the GLSL sources of its two stages, and into a CPU colour function
 * where the table here has one. A name is checked first, then looked up as one .glsl file holding
 * both stages, then as a .vert and .frag pair. A failure at any step returns a result with an
 * error text and no shader. The library's find runs this once per name and keeps the outcome, good
 * or bad, in its map.
 */
#include "platform/render/shader_library.h"

#include <array>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/assets/asset_paths.h"
#include "platform/assets/asset_reader.h"
#include "platform/assets/media_paths.h"
#include "platform/base/log.h"

namespace platform {
namespace {

// Grey by the luma weights of ITU-R BT.601; alpha kept. Hidden/BlackWhiteShader.glsl does the same.
Color grey(Color c, Color) {
    // The weights add up to 1, so white stays 1 and pure green (0, 1, 0) becomes 0.587 in all
    // three channels. The material colour is ignored.
    float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    return {l, l, l, c.a};
}

struct Cpu_form {
    std::string_view name;
    Pixel_program program;
};
// Matched against the whole shader name, folder part and case included.
constexpr std::array k_cpu_forms{Cpu_form{"Hidden/BlackWhiteShader", &grey}};

// On failure `out` keeps what it held.
bool read_text(const std::filesystem::path& path, std::string& out) {
    std::optional<std::string> text = read_asset(path, nullptr, k_max_text_file_bytes);
    if (!text) return false;
    out = std::move(*text);
    return true;
}

// The #version line (without its newline) and everything after it; false when the text does
// not begin with one.
bool split_version(const std::string& text, std::string& version, std::string& rest) {
    size_t end = text.find('\n');
    std::string first = text.substr(0, end);
    // Files with CRLF line ends leave a '\r' here, which would otherwise end up inside the version
    // line of the built source.
    if (!first.empty() && first.back() == '\r') first.pop_back();
    // Even a blank line or a comment ahead of #version makes this fail.
    if (!first.starts_with("#version")) return false;
    version = first;
    rest = end == std::string::npos ? std::string() : text.substr(end + 1);
    return true;
}

std::string stage_source(const std::string& version, std::string_view macro,
                         const std::string& rest) {
    // #line keeps the compiler's line numbers those of the file.
    return version + "\n#define " + std::string(macro) + "\n#line 2\n" + rest;
}

bool is_file(const std::filesystem::path& p) {
    return asset_exists(p);
}

}  // namespace

bool is_valid_shader_name(std::string_view name) {
    if (name.empty()) return false;
    size_t start = 0;
    while (true) {
        size_t slash = name.find('/', start);
        // For "Hidden/BlackWhiteShader" the parts are "Hidden" (slash at 6), then everything from
        // 7 on.
        std::string_view part =
            name.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (!is_valid_asset_name(part)) return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

Pixel_program cpu_program_of(std::string_view name) {
    for (const Cpu_form& f : k_cpu_forms)
        if (f.name == name) return f.program;
    return nullptr;
}

Shader_result load_shader(const std::filesystem::path& assets_root, std::string_view name) {
    Shader_result result;
    const std::string quoted = "shader '" + std::string(name) + "'";
    // Must come before the name is joined to a path below.
    if (!is_valid_shader_name(name)) {
        result.error =
            quoted + ": not a shader name (parts of letters, digits, '_' and '-' joined by '/')";
        return result;
    }
    const std::filesystem::path base = assets_root / "shaders" / std::string(name);
    auto shader = std::make_shared<Shader>();
    shader->name = std::string(name);
    shader->cpu_program = cpu_program_of(name);

    const std::filesystem::path glsl = base.string() + ".glsl";
    const std::filesystem::path vert = base.string() + ".vert";
    const std::filesystem::path frag = base.string() + ".frag";
    // The single file wins: when it exists, the pair is not looked at, even if this file turns out
    // to be broken.
    if (is_file(glsl)) {
        std::string text, version, rest;
        if (!read_text(glsl, text)) {
            result.error = quoted + ": cannot read " + glsl.string();
            return result;
        }
        if (!split_version(text, version, rest)) {
            result.error = quoted + ": " + glsl.string() + " does not begin with a #version line";
            return result;
        }
        // Without both words in the text, the macros could not tell the stages apart.
        for (std::string_view macro : {"VERTEX", "FRAGMENT"})
            if (rest.find(macro) == std::string::npos) {
                result.error = quoted + ": " + glsl.string() + " has no " + std::string(macro) +
                               " part (#ifdef " + std::string(macro) + ")";
                return result;
            }
        shader->file = glsl;
        shader->vertex_source = stage_source(version, "VERTEX", rest);
        shader->fragment_source = stage_source(version, "FRAGMENT", rest);
        result.shader = std::move(shader);
        return result;
    }
    // With just one of the pair present, the loop below reports which is missing.
    if (!is_file(vert) && !is_file(frag)) {
        result.error = quoted + " not found: there is no " + glsl.string() + ", nor " +
                       vert.filename().string() + " and " + frag.filename().string() + " beside it";
        return result;
    }
    for (const auto& [path, out] :
         {std::pair{&vert, &shader->vertex_source}, std::pair{&frag, &shader->fragment_source}}) {
        if (!is_file(*path)) {
            result.error =
                quoted + ": " + path->string() + " is missing (the other stage is there)";
            return result;
        }
        std::string version, rest;
        if (!read_text(*path, *out)) {
            result.error = quoted + ": cannot read " + path->string();
            return result;
        }
        // Only a check here: the stage keeps its text as read, since a file of its own needs no
        // macro.
        if (!split_version(*out, version, rest)) {
            result.error = quoted + ": " + path->string() + " does not begin with a #version line";
            return result;
        }
    }
    shader->file = frag;
    result.shader = std::move(shader);
    return result;
}

// Failures are stored too, so a file added later is not picked up under a name already asked for.
// References returned earlier stay valid as the map grows, because unordered_map does not move its
// elements on a rehash.
const Shader_result& Shader_library::find(std::string_view name) {
    auto it = shaders_.find(std::string(name));
    if (it != shaders_.end()) return it->second;
    Shader_result r = load_shader(media_root(&engine()), name);
    if (!r) log_error(r.error);
    return shaders_.emplace(std::string(name), std::move(r)).first->second;
}

}  // namespace platform

/*
 * Turns pairs of GLSL sources into linked programs and owns the resulting GL objects. Each stage
 * is first adapted to desktop GL or ES, then compiled and linked, and a program replaces the one
 * held before only after the link has succeeded. Uniform locations are looked up on first use and
 * kept until the next successful build. Everything that talks to GL here needs a current context.
 */
#include "platform/render/gl/gl_program.h"

#include <string_view>
#include <vector>

namespace platform {
namespace {

std::string info_log(GLuint object, bool program) {
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the closing zero. At least one zeroed char is kept, so that an
    // object without a log still reads as an empty string.
    std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
    if (program)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    std::string out(text.data());
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

GLuint compile(GLenum stage, const std::string& original, std::string& log) {
    const std::string source = gl_shader_for_context(original, gl_context_is_es());
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    log = info_log(shader, false);
    glDeleteShader(shader);
    return 0;
}

}  // namespace

bool gl_context_is_es() {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return version && std::string_view(version).starts_with("OpenGL ES");
}

std::string gl_shader_for_context(const std::string& source, bool es) {
    constexpr std::string_view desktop = "#version 330 core";
    if (!es || !source.starts_with(desktop)) return source;
    const std::size_t end = source.find('\n');
    const std::string rest = end == std::string::npos ? std::string() : source.substr(end + 1);
    // ES has no default float precision in fragment shaders and none for shadow samplers.
    return "#version 300 es\n"
           "precision highp float;\n"
           "precision highp int;\n"
           "precision highp sampler2D;\n"
           "precision highp sampler2DShadow;\n"
           "#line 2\n" +
           rest;
}

Gl_program::~Gl_program() {
    if (id_) glDeleteProgram(id_);
}

// The move constructor comes through here too. Zeroing the source's id leaves one owner, so the
// program is not deleted twice.
Gl_program& Gl_program::operator=(Gl_program&& o) noexcept {
    if (this == &o) return *this;
    if (id_) glDeleteProgram(id_);
    id_ = o.id_;
    uniforms_ = std::move(o.uniforms_);
    o.id_ = 0;
    return *this;
}

// On failure the program held before, if there was one, stays usable along with its uniform
// locations.
bool Gl_program::build(std::string_view name, const std::string& vertex_source,
                       const std::string& fragment_source, std::string& error) {
    std::string log;
    GLuint vs = compile(GL_VERTEX_SHADER, vertex_source, log);
    if (!vs) {
        error = "shader '" + std::string(name) + "': the vertex stage does not compile: " + log;
        return false;
    }
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment_source, log);
    if (!fs) {
        glDeleteShader(vs);
        error = "shader '" + std::string(name) + "': the fragment stage does not compile: " + log;
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // GL keeps attached shaders alive until the program goes, so this only gives up our own hold
    // on them.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = "shader '" + std::string(name) + "' does not link: " + info_log(program, true);
        glDeleteProgram(program);
        return false;
    }
    if (id_) glDeleteProgram(id_);
    id_ = program;
    // Locations belong to one linked program and may differ in the next.
    uniforms_.clear();
    return true;
}

// A location of -1 is kept as well, so a missing name asks the driver only once. The setters write
// to whichever program is in use, so use() must come first.
GLint Gl_program::uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    GLint location = glGetUniformLocation(id_, name);
    uniforms_.emplace(name, location);
    return location;
}

}  // namespace platform

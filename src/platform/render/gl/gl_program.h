#pragma once
// A linked GLSL program with its uniforms looked up by name (and kept).

#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/render/gl/gl.h"
#include "platform/render/gl/gl_math.h"

namespace platform {

class Gl_program {
  public:
    Gl_program() = default;
    ~Gl_program();
    Gl_program(const Gl_program&) = delete;
    Gl_program& operator=(const Gl_program&) = delete;
    Gl_program(Gl_program&& o) noexcept { *this = std::move(o); }
    Gl_program& operator=(Gl_program&& o) noexcept;

    // Compiles and links; false with `error` naming the program, the stage and the compiler's
    // log when it fails.
    bool build(std::string_view name, const std::string& vertex_source,
               const std::string& fragment_source, std::string& error);
    bool valid() const { return id_ != 0; }
    GLuint id() const { return id_; }
    void use() const { glUseProgram(id_); }

    // -1 for a uniform the program does not have (setting it does nothing).
    GLint uniform(const char* name);
    void set(const char* name, int v) { glUniform1i(uniform(name), v); }
    void set(const char* name, float v) { glUniform1f(uniform(name), v); }
    void set(const char* name, Vec2 v) { glUniform2f(uniform(name), v.x, v.y); }
    void set(const char* name, Vec3 v) { glUniform3f(uniform(name), v.x, v.y, v.z); }
    void set(const char* name, Color c) { glUniform4f(uniform(name), c.r, c.g, c.b, c.a); }
    void set(const char* name, const Mat4& m) {
        glUniformMatrix4fv(uniform(name), 1, GL_FALSE, m.data());
    }
    void set_mat3(const char* name, const float* m) {
        glUniformMatrix3fv(uniform(name), 1, GL_FALSE, m);
    }

  private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace platform

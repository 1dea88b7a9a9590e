#pragma once
// The scene's meshes as instanced draws: what each object drawn carries to the lit and shadow
// programs, the runs of one mesh that share a draw call, and the culling that keeps objects out
// of a pass that cannot show them.

#include <array>
#include <vector>

#include "platform/render/gl/gl.h"
#include "platform/render/gl/gl_math.h"
#include "platform/render/mesh.h"

namespace platform {

class Renderer;
struct Gl_mesh;

// One object drawn: model matrix, normal matrix (both column-major) and colour, as the
// programs' attributes 3 to 10 read them.
struct Gl_instance {
    float model[16];
    float normal[9];
    float color[4];
};

// Consecutive instances of one mesh with one texture: one draw call.
struct Gl_batch {
    const Gl_mesh* mesh = nullptr;
    GLuint texture = 0;
    bool textured = false;
    int first = 0;
    int count = 0;
};

// The six planes of what a view-projection matrix shows (a box for an orthographic one).
class Gl_frustum {
  public:
    explicit Gl_frustum(const Mat4& view_projection);
    // False only when the box lies wholly outside one of the planes.
    bool may_see(const Bounds& box) const;

  private:
    std::array<std::array<float, 4>, 6> planes_{};
};

Gl_instance make_instance(const Renderer& r);

// Points the bound vertex array's instance attributes at `buffer`, from instance `first` on.
void bind_instances(GLuint buffer, int first);

}  // namespace platform

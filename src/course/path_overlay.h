#pragma once
// The debug-overlay drawing shared by the moving obstacles: the path and the moving mesh.

#include <functional>

#include "platform/render/debug_draw.h"
#include "platform/render/mesh.h"
#include "platform/scene/transform.h"

// Draws the path as 20 straight segments through `point(0)`, `point(0.05)`, ..., `point(1)`;
// `mesh` at `point(step)` with `moved`'s rotation and its local scale grown by 0.001 on each
// axis; and `mesh` at both ends with `own`'s rotation and 0.8 times its local scale.
void Draw_path_overlay(platform::Debug_draw& draw,
                       const std::function<platform::Vec3(float)>& point, float step,
                       const platform::Mesh& mesh, const platform::Transform& moved,
                       const platform::Transform& own, platform::Vec3 start, platform::Vec3 end);

/*
 * Moves its own transform along the line, with Step and Movement_end carrying the progress and
 * direction from one physics step to the next. Both markers are read at every use, so the line
 * follows them when they move.
 */
#include "course/movement_object.h"

#include <algorithm>

#include "course/path_overlay.h"
#include "course/path_step.h"

using namespace platform;

Vec3 Movement_object::Path_point(float step) const {
    // With markers at x = 0 and x = 8, a step of 0.25 gives x = 2, and a step of 1.3 is limited to
    // 1 and gives x = 8.
    return lerp(Start_point->transform().position(), End_point->transform().position(),
                std::clamp(step, 0.0f, 1.0f));
}

void Movement_object::fixed_update() {
    if (!Start_point || !End_point) return;
    Advance_path_step(Step, Movement_end, Speed);
    transform().set_position(Path_point(Step));
}

void Movement_object::on_debug_overlay(Debug_draw& draw) {
    if (!Start_point || !End_point || !Object_mesh) return;
    Draw_path_overlay(
        draw, [this](float t) { return Path_point(t); }, Step, *Object_mesh, transform(),
        transform(), Start_point->transform().position(), End_point->transform().position());
}

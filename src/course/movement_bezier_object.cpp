/*
 * Advances Step once per physics step and places Object at the matching point of the curve. The
 * marker positions are read anew each time, so moving a marker reshapes the path at once. Equal
 * changes of Step do not give equal distances on a Bezier curve, so the object's speed varies
 * along the way.
 */
#include "course/movement_bezier_object.h"

#include "core/game_bezier_curve.h"
#include "course/path_overlay.h"
#include "course/path_step.h"

using namespace platform;

bool Movement_bezier_object::Markers_present() const {
    return Start_point && Middle_Point && Middle_Point_2 && End_point;
}

// Dereferences all four markers unchecked; the callers here test Markers_present() first.
Vec3 Movement_bezier_object::Path_point(float step) const {
    return Game_Bezier_curve::Get_point_Bezier(
        Start_point->transform().position(), Middle_Point->transform().position(),
        Middle_Point_2->transform().position(), End_point->transform().position(), step);
}

void Movement_bezier_object::on_start() {
    // Replaces any Step set in the scene.
    if (Random_position_bool) Step = engine().random().value();
}

void Movement_bezier_object::fixed_update() {
    if (!Markers_present()) return;
    Advance_path_step(Step, Movement_end, Speed);
    if (Object) Object->transform().set_position(Path_point(Step));
}

void Movement_bezier_object::on_debug_overlay(Debug_draw& draw) {
    if (!Markers_present() || !Object || !Object_mesh) return;
    Draw_path_overlay(
        draw, [this](float t) { return Path_point(t); }, Step, *Object_mesh, Object->transform(),
        transform(), Start_point->transform().position(), End_point->transform().position());
}

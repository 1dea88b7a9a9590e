#pragma once
// A moving obstacle that runs another object back and forth along the cubic Bezier curve of four
// markers, one step of the path parameter per physics step; it may start at a random point.

#include <memory>

#include "platform/render/mesh.h"
#include "platform/scene/behaviour.h"

class Movement_bezier_object : public platform::Behaviour {
  public:
    // The four control points: parameter 0, two inner points, parameter 1. The movement runs
    // only while all four are present.
    platform::Ref<platform::Scene_object> Start_point;
    platform::Ref<platform::Scene_object> Middle_Point;
    platform::Ref<platform::Scene_object> Middle_Point_2;
    platform::Ref<platform::Scene_object> End_point;
    // The object that is moved; without it the parameter runs on but nothing moves.
    platform::Ref<platform::Scene_object> Object;
    // Change of the path parameter per physics step (not per second).
    float Speed = 0.01f;
    // The path parameter.
    float Step = 0;
    // Shape drawn in the debug overlay; may be absent (nothing is drawn then).
    std::shared_ptr<const platform::Mesh> Object_mesh;
    // Start at a uniformly random point of the path (still heading for End_point).
    bool Random_position_bool = false;
    // True while moving toward End_point.
    bool Movement_end = true;

    // The point of the curve at `step`, limited to 0..1; needs the four markers.
    platform::Vec3 Path_point(float step) const;

    void on_start() override;
    void fixed_update() override;
    void on_debug_overlay(platform::Debug_draw& draw) override;

  private:
    bool Markers_present() const;
};

#pragma once
// A moving obstacle that runs its own object back and forth on the straight line between two
// markers, one step of the path parameter per physics step.

#include <memory>

#include "platform/render/mesh.h"
#include "platform/scene/behaviour.h"

class Movement_object : public platform::Behaviour {
  public:
    // Markers at path parameter 0 and 1; the movement runs only while both are present.
    platform::Ref<platform::Scene_object> Start_point;
    platform::Ref<platform::Scene_object> End_point;
    // Change of the path parameter per physics step (not per second).
    float Speed = 0.01f;
    // Shape drawn in the debug overlay; may be absent (nothing is drawn then).
    std::shared_ptr<const platform::Mesh> Object_mesh;
    // The path parameter, nominally 0 to 1.
    float Step = 0;
    // True while moving toward End_point.
    bool Movement_end = true;

    // The point of the line at `step`, limited to 0..1; needs both markers.
    platform::Vec3 Path_point(float step) const;

    void fixed_update() override;
    void on_debug_overlay(platform::Debug_draw& draw) override;
};

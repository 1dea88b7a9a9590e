#pragma once
// Stops every body that strikes its solid collider and throws it toward the finish point.

#include "course/contact_cue.h"
#include "platform/scene/behaviour.h"

class Wall_finish_direction : public platform::Behaviour {
  public:
    // The point toward which struck bodies are thrown; without it they are only stopped.
    platform::Ref<platform::Scene_object> Finish_point;
    // Size of the throw's impulse.
    float Force_diretion = 1000;

    // Raised when the wall throws the figure toward the finish point (at most once per Contact_cue::k_gap).
    platform::Event Throw_event;

    void on_collision_enter(const platform::Collision& collision) override;

  private:
    Contact_cue cue_;
};

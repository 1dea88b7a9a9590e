#pragma once
// Throws every body that strikes its solid collider up and along the course, and gives the
// figure its steering back when it enters the trigger volume.

#include "course/contact_cue.h"
#include "platform/scene/behaviour.h"

class Trampoline : public platform::Behaviour {
  public:
    // The throw is the impulse (0, 1, 0.5) x Force_pushing in world axes.
    float Force_pushing = 200;
    // Raised when the trampoline throws the figure (at most once per Contact_cue::k_gap).
    platform::Event Push_event;

    void on_trigger_enter(platform::Collider& other) override;
    void on_collision_enter(const platform::Collision& collision) override;

  private:
    Contact_cue cue_;
};

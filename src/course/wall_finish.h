#pragma once
// Stops dead every body that strikes its solid collider.

#include "course/contact_cue.h"
#include "platform/scene/behaviour.h"

class Wall_finish : public platform::Behaviour {
  public:
    // Raised when the wall stops the figure (at most once per Contact_cue::k_gap).
    platform::Event Stop_event;

    void on_collision_enter(const platform::Collision& collision) override;

  private:
    Contact_cue cue_;
};

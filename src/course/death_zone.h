#pragma once
// Below the course: whatever strikes it is killed when it has a Health, and removed otherwise.

#include "course/contact_cue.h"
#include "platform/scene/behaviour.h"

class Death_zone : public platform::Behaviour {
  public:
    // Raised when the figure falls on the zone (at most once per Contact_cue::k_gap).
    platform::Event Kill_event;

    void on_collision_enter(const platform::Collision& collision) override;

  private:
    Contact_cue cue_;
};

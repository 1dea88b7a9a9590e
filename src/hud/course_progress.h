#pragma once
// The course-progress bar of the in-game interface: its image fills to the share of the course
// flown so far, as the flight reports it to the results panel, so the player sees how far the
// finish still is.

#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

namespace platform {
class Ui_image;
}

class Course_progress : public platform::Behaviour {
  public:
    // The bar's fill; its fill amount is the share flown, 0 to 1.
    platform::Ref<platform::Ui_image> Fill_image;

    void update() override;
};

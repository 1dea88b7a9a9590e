#pragma once
// The running application as the game sees it: a request to quit, which the front end reads
// after every frame (the window closes, a headless run stops). The version is in app_version.h.

#include "platform/scene/engine.h"

namespace platform {

class Application : public Subsystem {
  public:
    explicit Application(Engine& engine) : Subsystem(engine) {}

    // Asks the front end to end the run after the current frame. Stays asked; logged once.
    void quit();
    bool quit_requested() const { return quit_requested_; }

  private:
    bool quit_requested_ = false;
};

}  // namespace platform

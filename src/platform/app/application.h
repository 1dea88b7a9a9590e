#pragma once
// The running application as the game sees it: a request to quit, which the front end reads
// after every frame (the window closes, a headless run stops), and the version of the build.

#include <string_view>

#include "platform/scene/engine.h"

namespace platform {

class Application : public Subsystem {
  public:
    explicit Application(Engine& engine) : Subsystem(engine) {}

    // Asks the front end to end the run after the current frame. Stays asked; logged once.
    void quit();
    bool quit_requested() const { return quit_requested_; }

    // The build's version, "major.minor.patch" as the project declares it; never empty.
    static std::string_view version();

  private:
    bool quit_requested_ = false;
};

}  // namespace platform

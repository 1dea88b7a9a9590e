#pragma once
// The running application as the game sees it: a request to quit, which the front end reads
// after every frame (the window closes, a headless run stops), and the app's trips to the
// background (a phone's home button or call, the window losing focus, a terminal's suspend).
// The version is in app_version.h.

#include "platform/scene/callback_list.h"
#include "platform/scene/engine.h"

namespace platform {

class Application : public Subsystem {
  public:
    explicit Application(Engine& engine) : Subsystem(engine) {}

    // Asks the front end to end the run after the current frame. Stays asked; logged once.
    void quit();
    bool quit_requested() const { return quit_requested_; }

    // The app leaves the foreground (true) or comes back (false); repeats are ignored. Leaving
    // tells `pause_changed` (the game shows its menu there) and then saves the settings store,
    // since a phone may end a background app without another word.
    void set_paused(bool paused);
    bool paused() const { return paused_; }
    // Saves the settings store now, as the app is about to end; false (logged) when it failed.
    bool save_now();
    // Hears set_paused's changes, in the order added.
    Callback_list<void(bool)> pause_changed;

    // The system is short of memory: every subsystem drops its caches of things not in use.
    void low_memory();

  private:
    bool quit_requested_ = false;
    bool paused_ = false;
};

}  // namespace platform

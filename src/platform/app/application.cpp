/*
 * Holds the quit and pause states that the front end and the game share, and saves the settings
 * store when the app may be about to end.
 */
#include "platform/app/application.h"

#include "platform/base/log.h"
#include "platform/store/settings_store.h"

namespace platform {

void Application::quit() {
    if (quit_requested_) return;
    quit_requested_ = true;
    log_info("the game asked to quit");
}

void Application::set_paused(bool paused) {
    if (paused == paused_) return;
    // Set before the callbacks run, so that they see the new state. The save comes after them and
    // so includes settings they change.
    paused_ = paused;
    log_info(paused ? "the app goes to the background" : "the app is back in the foreground");
    if (!pause_changed.empty()) pause_changed.invoke(paused);
    if (!paused) return;
    if (Settings_store* store = settings_or_null(); store && !store->save())
        log_warning("the settings store could not be saved as the app went to the background");
}

bool Application::save_now() {
    Settings_store* store = settings_or_null();
    // Having no store counts as success, since there is nothing to lose.
    if (!store || store->save()) return true;
    log_warning("the settings store could not be saved as the app ends");
    return false;
}

void Application::low_memory() {
    log_info("the system is short of memory: unused textures and clips are dropped");
    engine().release_unused_memory();
}

}  // namespace platform

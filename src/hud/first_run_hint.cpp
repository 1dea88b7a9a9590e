/*
 * Runs a small state machine: on_start() hides the hint and goes straight to done if the store
 * holds 1 under Key, and update() moves from waiting to shown to done.
 */
#include "hud/first_run_hint.h"

#include "platform/scene/scene_object.h"
#include "platform/store/settings_store.h"

void First_run_hint::on_start() {
    if (Hint) Hint->set_active(false);
    if (!Key.empty() && platform::settings().get_int(Key, 0) == 1) state_ = State::done;
}

bool First_run_hint::Watched_active() const {
    // With an empty Watch_array this is false, so the hint stays waiting.
    for (const auto& watched : Watch_array)
        if (watched && watched->active_in_hierarchy()) return true;
    return false;
}

void First_run_hint::update() {
    switch (state_) {
        case State::done:
            return;
        case State::waiting:
            if (!Watched_active()) return;
            state_ = State::shown;
            shown_for_ = 0;
            if (Hint) Hint->set_active(true);
            if (!Key.empty()) {
                // Saved when first seen: a player who quits now has still seen it.
                platform::settings().set_int(Key, 1);
                platform::settings().save();
            }
            return;
        case State::shown:
            // Time is added before the test: at 0.5 seconds a frame, a Show_time of 4 ends on the
            // eighth update.
            shown_for_ += engine().time().unscaled_frame_time;
            if (shown_for_ < Show_time && Watched_active()) return;
            state_ = State::done;
            if (Hint) Hint->set_active(false);
            return;
    }
}

/*
 * Both public setters and the click pass through one private setter, which stores the state,
 * updates the graphic and then raises the event if asked.
 */
#include "platform/ui/toggle.h"

#include "platform/ui/graphic.h"

namespace platform {

void Toggle::set_is_on(bool on) {
    set(on, true);
}

void Toggle::set_is_on_without_notify(bool on) {
    set(on, false);
}

void Toggle::set(bool on, bool notify) {
    const bool changed = on != is_on_;
    is_on_ = on;
    // Runs even without a change, and before the event, so listeners find the graphic already
    // matching the state.
    show_state();
    if (changed && notify) on_value_changed.invoke(is_on_);
}

void Toggle::click() {
    if (!interactable || !is_active_and_enabled()) return;
    set_is_on(!is_on_);
}

void Toggle::on_create() {
    show_state();
}

void Toggle::show_state() {
    if (Graphic* g = graphic.get()) g->set_enabled(is_on_);
}

}  // namespace platform

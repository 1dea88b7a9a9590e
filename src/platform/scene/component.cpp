/*
 * Reports a component's combined state to the engine and its hooks only when that state really
 * changes.
 */
#include "platform/scene/component.h"

#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"

namespace platform {

Transform& Component::transform() const { return object_->transform(); }

Engine& Component::engine() const { return object_->engine(); }

void Component::set_enabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    refresh_active_state();
}

bool Component::is_active_and_enabled() const {
    return enabled_ && !destroying_ && object_ && object_->active_in_hierarchy();
}

void Component::refresh_active_state() {
    bool now = created_ && is_active_and_enabled();
    if (now == effective_) return;
    // Stored before the engine and hooks are told, so a hook that calls set_enabled compares
    // against the new state. Requiring created_ keeps on_enable from running before creation.
    effective_ = now;
    object_->engine().component_state_changed(*this, now);
    if (now) {
        on_enable();
    } else {
        on_disable();
    }
}

}  // namespace platform

/*
 * Stores every contact hook as an event through record(), then lets the test count or find events
 * by kind.
 */
#include "support/contact_recorder.h"

#include <algorithm>

#include "platform/physics/physics_world.h"

namespace test_support {

int Contact_recorder::count(Kind kind) const {
    return static_cast<int>(
        std::count_if(events_.begin(), events_.end(), [&](auto& e) { return e.kind == kind; }));
}

int Contact_recorder::count(Kind kind, std::string_view other) const {
    return static_cast<int>(std::count_if(events_.begin(), events_.end(), [&](auto& e) {
        return e.kind == kind && e.other == other;
    }));
}

const Contact_recorder::Event* Contact_recorder::first(Kind kind) const {
    // Events are kept in arrival order, so this is the earliest; the pointer lasts until the next
    // event or clear().
    auto it = std::find_if(events_.begin(), events_.end(), [&](auto& e) { return e.kind == kind; });
    return it == events_.end() ? nullptr : &*it;
}

void Contact_recorder::on_collision_enter(const platform::Collision& c) {
    record(Kind::collision_enter, *c.collider, c);
}

void Contact_recorder::record(Kind kind, platform::Collider& other, platform::Collision c) {
    auto* world = engine().find_subsystem<platform::Physics_world>();
    // Without a physics world the step is 0.
    events_.push_back({kind, other.object().name(), std::move(c), world ? world->steps() : 0});
    // Runs after the event is stored, so the action already sees it in events().
    if (action) action(events_.back());
}

}  // namespace test_support

#pragma once
// A behaviour that records the contact hooks it receives, in order, and can act inside them.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/physics_types.h"
#include "platform/scene/behaviour.h"

namespace test_support {

class Contact_recorder : public platform::Behaviour {
  public:
    enum class Kind { collision_enter, trigger_enter, trigger_stay, trigger_exit };
    struct Event {
        Kind kind;
        std::string other;              // name of the other collider's object
        platform::Collision collision;  // collision enter only; pointers are stale after the call
        long long step;                 // physics step that reported it
    };

    // Called inside each hook after it is recorded.
    std::function<void(const Event&)> action;

    const std::vector<Event>& events() const { return events_; }
    int count(Kind kind) const;
    int count(Kind kind, std::string_view other) const;
    const Event* first(Kind kind) const;
    void clear() { events_.clear(); }

    void on_collision_enter(const platform::Collision& c) override;
    void on_trigger_enter(platform::Collider& other) override {
        record(Kind::trigger_enter, other, {});
    }
    void on_trigger_stay(platform::Collider& other) override {
        record(Kind::trigger_stay, other, {});
    }
    void on_trigger_exit(platform::Collider& other) override {
        record(Kind::trigger_exit, other, {});
    }

  private:
    void record(Kind kind, platform::Collider& other, platform::Collision c);
    std::vector<Event> events_;
};

}  // namespace test_support

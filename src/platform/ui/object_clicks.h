#pragma once
// Clicks on objects of the world: a press of the primary mouse button, or a touch, that lands
// on no UI element goes along the main camera's view ray to the first collider it meets; the
// callbacks registered for that collider's object (or, failing those, its body's object) run,
// in the order they were registered. Runs in step 1 of the frame, after the UI.

#include <functional>
#include <vector>

#include "platform/scene/engine.h"
#include "platform/scene/ref.h"

namespace platform {

class Object_clicks : public Subsystem {
  public:
    explicit Object_clicks(Engine& engine) : Subsystem(engine) {}

    int order() const override { return -80; }
    void begin_frame() override;

    // Calls `fn` while `owner` is enabled and active, whenever its object is clicked. Several
    // callbacks of one owner are fine; all go with remove(owner) or with the owner itself.
    void add(Component& owner, std::function<void()> fn);
    void remove(const Component& owner);

  private:
    void click_at(Vec2 screen);
    // Runs the callbacks of owners on `target`; false when there are none.
    bool send(const Scene_object& target);

    struct Entry {
        Ref<Component> owner;
        std::function<void()> fn;
    };
    std::vector<Entry> entries_;
};

}  // namespace platform

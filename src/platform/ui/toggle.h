#pragma once
// A switch: on or off, flipped by a click on it or set in code. A change raises
// `on_value_changed` with the new state, whether code or the player made it; setting the state
// it already has raises nothing. Its graphic (a check mark) is enabled exactly while it is on.

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/value_event.h"

namespace platform {

class Graphic;

class Toggle : public Component {
  public:
    Value_event<bool> on_value_changed;
    // A toggle that is not interactable ignores clicks (code may still set it).
    bool interactable = true;
    // Shown while on; may be absent.
    Ref<Graphic> graphic;

    // On at construction.
    bool is_on() const { return is_on_; }
    // Raises on_value_changed when the state changes.
    void set_is_on(bool on);
    // The same without raising the event (the scene loader's path).
    void set_is_on_without_notify(bool on);
    // Flips the state as a click would; nothing when not interactable or not active.
    void click();

    void on_create() override;
    void on_pointer_click(const Pointer_event&) override { click(); }

  private:
    void set(bool on, bool notify);
    void show_state();

    bool is_on_ = true;
};

}  // namespace platform

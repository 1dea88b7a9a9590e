#pragma once
// A clickable UI element: a click on it (press and release over it) raises `on_click`, whose
// listeners the scene sets. Its graphic (on the same object or a child) is what pointers hit.

#include "platform/scene/callback_list.h"
#include "platform/scene/component.h"

namespace platform {

class Button : public Component {
public:
    Event on_click;
    // A button that is not interactable ignores clicks.
    bool interactable = true;

    // Raises on_click as a click would; nothing when not interactable or not active.
    void click();

    void on_pointer_click(const Pointer_event&) override { click(); }
};

}  // namespace platform

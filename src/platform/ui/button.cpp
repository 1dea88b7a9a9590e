/*
 * Raises the click event only while the button is interactable and active.
 */
#include "platform/ui/button.h"

namespace platform {

void Button::click() {
    if (!interactable || !is_active_and_enabled()) return;
    on_click.invoke();
}

}  // namespace platform

#pragma once
// Registers the UI's components (canvases, rectangles, texts, images, buttons, sliders, toggles,
// dropdowns, cameras) and the enumerations their fields and other parts' fields use (render
// modes, key codes, ...).

namespace platform {

class Type_registry;

void register_ui_types(Type_registry& registry);

}  // namespace platform

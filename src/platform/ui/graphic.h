#pragma once
// Base of the UI elements that draw something on a canvas (texts, images); a raycast target is
// what pointers hit.

#include "platform/math/vec.h"
#include "platform/scene/component.h"

namespace platform {

class Canvas;
class Rect_transform;

class Graphic : public Component {
public:
    Color color = Color::white();
    // False lets pointers pass through to what lies below.
    bool raycast_target = true;

    // The rectangle on the same object, or null.
    Rect_transform* rect_transform() const;
    // The nearest canvas on this object or above it, or null.
    Canvas* canvas() const;
};

}  // namespace platform

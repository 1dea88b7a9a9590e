/*
 * Looks up the rectangle and the canvas through the scene object on each call; neither pointer is
 * cached.
 */
#include "platform/ui/graphic.h"

#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace platform {

Rect_transform* Graphic::rect_transform() const {
    return object().get_component<Rect_transform>();
}

Canvas* Graphic::canvas() const {
    return object().get_component_in_parent<Canvas>();
}

}  // namespace platform

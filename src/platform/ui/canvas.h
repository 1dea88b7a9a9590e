#pragma once
// The root of a UI tree. A screen-space canvas fits its rectangle to the screen: drawn as an
// overlay, its world units are screen pixels (times the scale factor); drawn through a camera,
// it stands `plane_distance` in front of that camera, filling its view. A world-space canvas is
// placed and sized by the scene. Canvases inside another canvas follow their root.

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace platform {

class Camera;
class Rect_transform;

enum class Render_mode { screen_space_overlay, screen_space_camera, world_space };

class Canvas : public Component {
public:
    Render_mode render_mode = Render_mode::screen_space_overlay;
    // The camera of a screen-space-camera or world-space canvas.
    Ref<Camera> world_camera;
    // Canvas units per screen pixel are 1 / scale_factor (larger factor, larger elements).
    float scale_factor = 1;
    // Distance in front of the camera of a screen-space-camera canvas, in world units.
    float plane_distance = 100;
    // Root canvases draw in ascending order; the later one is on top and gets pointers first.
    int sort_order = 0;

    // The camera through which the canvas is drawn, or null (an overlay canvas, or a camera
    // canvas whose camera is absent, which is drawn as an overlay). Valid for this call only.
    Camera* camera() const;
    // True for a canvas with no canvas above it.
    bool is_root() const;
    // The outermost canvas above this one (this one when it is the root).
    const Canvas& root_canvas() const;
    // The rectangle on the canvas's object (made when the canvas is created).
    Rect_transform& rect_transform() const;

    // Places and sizes a root screen-space canvas for the current screen; others are left as
    // the scene placed them. The UI does this at the start of every frame.
    void refresh();

    void on_create() override;
};

}  // namespace platform

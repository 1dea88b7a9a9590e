#pragma once
// The root of a UI tree. A screen-space canvas fits its rectangle to the screen: drawn as an
// overlay, its world units are screen pixels (times the scale factor); drawn through a camera,
// it stands `plane_distance` in front of that camera, filling its view. A world-space canvas is
// placed and sized by the scene. Canvases inside another canvas follow their root.
//
// The scale factor is either the scene's (constant pixel size) or, scaling with the screen,
// follows the screen's size against a reference resolution, so that a layout made for the
// reference keeps its proportions on any screen.

#include "platform/math/vec.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace platform {

class Camera;
class Rect_transform;

enum class Render_mode { screen_space_overlay, screen_space_camera, world_space };
enum class Scale_mode { constant_pixel_size, scale_with_screen_size };
// How a canvas scaling with the screen picks its factor: a blend of width and height ratio, or
// the smaller ratio, so that the whole reference rectangle fits on any screen, wide or tall.
enum class Screen_match_mode { match_width_or_height, expand };

class Canvas : public Component {
public:
    Render_mode render_mode = Render_mode::screen_space_overlay;
    // The camera of a screen-space-camera or world-space canvas.
    Ref<Camera> world_camera;
    // Canvas units per screen pixel are 1 / scale_factor (larger factor, larger elements).
    // Scaling with the screen, a root screen-space canvas overwrites it at every refresh.
    float scale_factor = 1;
    Scale_mode scale_mode = Scale_mode::constant_pixel_size;
    // The screen size (pixels) at which a canvas scaling with the screen has factor 1.
    Vec2 reference_resolution{1280, 720};
    // 0 follows the screen's width, 1 its height; between, a blend of the two in log space.
    float match_width_or_height = 0;
    // expand ignores match_width_or_height: the canvas is never narrower or lower than the
    // reference, so a layout made for the reference stays whole on a portrait phone too.
    Screen_match_mode screen_match_mode = Screen_match_mode::match_width_or_height;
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

    // The factor for a screen scaling with it: 2 ^ lerp(log2(width ratio), log2(height ratio),
    // match), match limited to 0..1. A reference without a positive size gives 1.
    static float screen_scale_factor(Vec2 screen, Vec2 reference, float match);
    // The factor of the expand mode: the smaller of the width and height ratios (1 without a
    // positive reference).
    static float expand_scale_factor(Vec2 screen, Vec2 reference);

    // Places and sizes a root screen-space canvas for the current screen; others are left as
    // the scene placed them. The UI does this at the start of every frame.
    void refresh();

    void on_create() override;
};

}  // namespace platform

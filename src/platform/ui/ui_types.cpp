#include "platform/ui/ui_types.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/input/key_code.h"
#include "platform/render/camera.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace platform {
namespace {

std::vector<std::pair<std::string, int>> key_code_values() {
    std::vector<std::pair<std::string, int>> out;
    out.reserve(k_key_codes.size());
    for (const Key_code_name& k : k_key_codes)
        out.emplace_back(std::string(k.name), static_cast<int>(k.code));
    return out;
}

template <class T>
void graphic_fields(Type_builder<T>& b) {
    b.field("color", &Graphic::color, "main colour (red, green, blue, alpha; 0 to 1 each)")
        .field(
            "raycast_target", &Graphic::raycast_target,
            "whether the element takes pointer events (off: they pass through to what is below)");
}

}  // namespace

void register_ui_types(Type_registry& registry) {
    registry.add_enum<Projection>({{"perspective", 0}, {"orthographic", 1}}, "Projection");
    registry.add_enum<Render_mode>(
        {{"screen_space_overlay", 0}, {"screen_space_camera", 1}, {"world_space", 2}},
        "Render_mode");
    registry.add_enum<Scale_mode>({{"constant_pixel_size", 0}, {"scale_with_screen_size", 1}},
                                  "Scale_mode");
    registry.add_enum<Screen_match_mode>({{"match_width_or_height", 0}, {"expand", 1}},
                                         "Screen_match_mode");
    registry.add_enum<Text_alignment>({{"left", 0}, {"center", 1}, {"right", 2}}, "Text_alignment");
    registry.add_enum<Image_type>({{"simple", 0}, {"filled", 1}, {"sliced", 2}}, "Image_type");
    registry.add_enum<Fill_method>({{"horizontal", 0}, {"vertical", 1}, {"radial", 2}},
                                   "Fill_method");
    registry.add_enum<Key_code>(key_code_values(), "Key_code");
    registry.add_enum<Slider_direction>(
        {{"left_to_right", 0}, {"right_to_left", 1}, {"bottom_to_top", 2}, {"top_to_bottom", 3}},
        "Slider_direction");

    registry.add<Camera>("Camera")
        .about("Draws the scene from its object's position and rotation")
        .field("projection", &Camera::projection, "perspective or orthographic")
        .field("field_of_view", &Camera::field_of_view,
               "vertical field of view in degrees (perspective)")
        .field("orthographic_size", &Camera::orthographic_size,
               "half the view's height in world units (orthographic)")
        .field("near_clip", &Camera::near_clip, "nearest distance drawn, in world units")
        .field("far_clip", &Camera::far_clip, "farthest distance drawn, in world units")
        .field("depth", &Camera::depth,
               "drawing order among cameras: a higher depth draws later, on top")
        .field("background_color", &Camera::background_color,
               "colour of the cleared background where nothing is drawn")
        .field(
            "sky", &Camera::sky,
            "draw a sky gradient (horizon to zenith, hazy ground) in place of the flat background");

    registry.add<Rect_transform>("Rect_transform")
        .about("The rectangle of a UI element, laid out in its parent's rectangle")
        .property("anchor_min", &Rect_transform::anchor_min, &Rect_transform::set_anchor_min,
                  "lower-left anchor as a share of the parent's rectangle (0 to 1 on each axis)")
        .property("anchor_max", &Rect_transform::anchor_max, &Rect_transform::set_anchor_max,
                  "upper-right anchor as a share of the parent's rectangle (0 to 1 on each axis)")
        .property(
            "pivot", &Rect_transform::pivot, &Rect_transform::set_pivot,
            "the point of the rectangle that the position places, as a share of its size (0 to 1)")
        .property("size_delta", &Rect_transform::size_delta, &Rect_transform::set_size_delta,
                  "size in canvas units beyond the anchors' span (the plain size when both anchors "
                  "coincide)")
        .property("anchored_position", &Rect_transform::anchored_position,
                  &Rect_transform::set_anchored_position,
                  "position of the pivot from the anchors' reference point, in canvas units");

    registry.add<Canvas>("Canvas")
        .about("The root of a UI tree, drawn over the screen or in the world")
        .field("render_mode", &Canvas::render_mode,
               "screen overlay, screen space with a camera, or world space")
        .field("world_camera", &Canvas::world_camera,
               "the camera of a screen-space-camera or world-space canvas")
        .field("scale_factor", &Canvas::scale_factor,
               "canvas units per screen pixel are 1 / scale_factor; overwritten when scaling with "
               "the screen")
        .field("scale_mode", &Canvas::scale_mode,
               "constant pixel size, or scaling with the screen size")
        .field(
            "reference_resolution", &Canvas::reference_resolution,
            "the screen size in pixels at which a canvas that scales with the screen has factor 1")
        .field("match_width_or_height", &Canvas::match_width_or_height,
               "0 follows the screen's width, 1 its height; between, a blend of the two")
        .field("screen_match_mode", &Canvas::screen_match_mode,
               "match width or height, or expand (never smaller than the reference, so the layout "
               "stays whole)")
        .field("plane_distance", &Canvas::plane_distance,
               "distance in front of the camera of a screen-space-camera canvas, in world units")
        .field("sort_order", &Canvas::sort_order,
               "root canvases draw in ascending order; the later one is on top and gets pointers "
               "first");

    auto text = registry.add<Ui_text>("Ui_text").about("A line or block of text in a UI rectangle");
    graphic_fields(text);
    text.field("text", &Ui_text::text, "the text shown")
        .field("font", &Ui_text::font,
               "font file name under the font search path; empty for the default font")
        .field("font_size", &Ui_text::font_size, "pixel height of a line at canvas scale 1")
        .field("alignment", &Ui_text::alignment, "left, center or right within the rectangle");

    auto image = registry.add<Ui_image>("Ui_image")
                     .about("A picture (a sprite, or a plain colour) in a UI rectangle");
    graphic_fields(image);
    image
        .field("sprite", &Ui_image::sprite,
               "sprite name (a PNG under the assets' sprites); empty draws the plain colour")
        .field("image_type", &Ui_image::image_type,
               "simple, or filled (shows fill_amount of the image)")
        .field("fill_method", &Ui_image::fill_method,
               "how a filled image is cut: horizontal, vertical or radial")
        .field("slice_border", &Ui_image::slice_border,
               "for a sliced image: sprite pixels at each edge drawn at their own size")
        .property("fill_amount", &Ui_image::fill_amount, &Ui_image::set_fill_amount,
                  "share shown of a filled image, 0 to 1");

    registry.add<Button>("Button")
        .about("A clickable UI element")
        .field("on_click", &Button::on_click,
               "raised by a click (pointer down and up on the button)")
        .field("interactable", &Button::interactable,
               "a button that is not interactable ignores clicks")
        .method("click", &Button::click);

    // Values are set without raising the change events, and the events come last, so that a
    // scene's own values never reach its listeners as changes.
    registry.add<Slider>("Slider")
        .about("A value picked by dragging along a bar")
        .field("interactable", &Slider::interactable,
               "a slider that is not interactable ignores the pointer (code may still set it)")
        .field(
            "direction", &Slider::direction,
            "the way the value grows: left to right, right to left, bottom to top or top to bottom")
        .field("fill_image", &Slider::fill_image,
               "its fill amount follows the value, 0 at the lowest and 1 at the highest; may be "
               "absent")
        .field("handle", &Slider::handle, "the knob")
        .property("min_value", &Slider::min_value, &Slider::set_min_value, "lowest value")
        .property("max_value", &Slider::max_value, &Slider::set_max_value, "highest value")
        .property("whole_numbers", &Slider::whole_numbers, &Slider::set_whole_numbers,
                  "round the value to whole numbers")
        .property("value", &Slider::value, &Slider::set_value_without_notify,
                  "the value, within the bounds")
        .field("on_value_changed", &Slider::on_value_changed,
               "raised with the new value whenever it changes, from the pointer or from code")
        .method("set_value", &Slider::set_value);

    registry.add<Toggle>("Toggle")
        .about("An on/off switch")
        .field("interactable", &Toggle::interactable,
               "a toggle that is not interactable ignores clicks (code may still set it)")
        .field("graphic", &Toggle::graphic, "shown while on; may be absent")
        .property("is_on", &Toggle::is_on, &Toggle::set_is_on_without_notify,
                  "whether the toggle is on")
        .field("on_value_changed", &Toggle::on_value_changed,
               "raised with the new state whenever it changes, from a click or from code")
        .method("set_is_on", &Toggle::set_is_on)
        .method("click", &Toggle::click);

    registry.add<Dropdown>("Dropdown")
        .about("A list of options with one chosen by index")
        .field("interactable", &Dropdown::interactable,
               "a dropdown that is not interactable ignores clicks (code may still set it)")
        .field("caption_text", &Dropdown::caption_text,
               "shows the chosen option's text; may be absent")
        .field("item_height", &Dropdown::item_height,
               "height of one row of the open list, in canvas units")
        .field("item_font_size", &Dropdown::item_font_size,
               "text size of the rows, in pixels at canvas scale 1")
        .property("options", &Dropdown::options, &Dropdown::set_options,
                  "the option texts, in order")
        .property("value", &Dropdown::value, &Dropdown::set_value_without_notify,
                  "the chosen option's index, from 0")
        .field("on_value_changed", &Dropdown::on_value_changed,
               "raised with the new index whenever the choice changes")
        .method("set_value", &Dropdown::set_value)
        .method("show", &Dropdown::show)
        .method("hide", &Dropdown::hide);
}

}  // namespace platform

/*
 * Describes the UI components, the camera and the enumerations they use to the type registry, so
 * that code which knows only names can read and write their values and call their methods.
 * Enumerations are entered as name and number pairs, then each component gets a builder to which
 * its entries are chained. A field gives direct access to a member, a property goes through a
 * getter and setter, and a method becomes something an event listener can name. Nothing is kept
 * here: all results live in the registry passed in.
 */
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

// Builds the name and number pairs from the k_key_codes table, so a key added to that table is
// registered with no change here.
std::vector<std::pair<std::string, int>> key_code_values() {
    std::vector<std::pair<std::string, int>> out;
    out.reserve(k_key_codes.size());
    for (const Key_code_name& k : k_key_codes)
        out.emplace_back(std::string(k.name), static_cast<int>(k.code));
    return out;
}

// A template because the builders of two component types are unrelated classes, although both
// components inherit these members from Graphic.
template <class T>
void graphic_fields(Type_builder<T>& b) {
    b.field("color", &Graphic::color).field("raycast_target", &Graphic::raycast_target);
}

}  // namespace

// Has to run before scene data is read: a value event's listener is skipped with a warning when
// its target's type is not registered, or when the method it names is not.
void register_ui_types(Type_registry& registry) {
    registry.add_enum<Projection>({{"perspective", 0}, {"orthographic", 1}}, "Projection");
    registry.add_enum<Render_mode>(
        {{"screen_space_overlay", 0}, {"screen_space_camera", 1}, {"world_space", 2}},
        "Render_mode");
    registry.add_enum<Scale_mode>({{"constant_pixel_size", 0}, {"scale_with_screen_size", 1}},
                                  "Scale_mode");
    registry.add_enum<Screen_match_mode>({{"match_width_or_height", 0}, {"expand", 1}},
                                         "Screen_match_mode");
    // The numbers must equal the enumerators' own values. Text_alignment counts left, center,
    // right from 0, so "right" is 2; reordering the enum without changing this list would make
    // names select the wrong alignment.
    registry.add_enum<Text_alignment>({{"left", 0}, {"center", 1}, {"right", 2}}, "Text_alignment");
    registry.add_enum<Image_type>({{"simple", 0}, {"filled", 1}, {"sliced", 2}}, "Image_type");
    registry.add_enum<Fill_method>({{"horizontal", 0}, {"vertical", 1}, {"radial", 2}},
                                   "Fill_method");
    registry.add_enum<Key_code>(key_code_values(), "Key_code");
    registry.add_enum<Slider_direction>(
        {{"left_to_right", 0}, {"right_to_left", 1}, {"bottom_to_top", 2}, {"top_to_bottom", 3}},
        "Slider_direction");

    registry.add<Camera>("Camera")
        .field("projection", &Camera::projection)
        .field("field_of_view", &Camera::field_of_view)
        .field("orthographic_size", &Camera::orthographic_size)
        .field("near_clip", &Camera::near_clip)
        .field("far_clip", &Camera::far_clip)
        .field("depth", &Camera::depth)
        .field("background_color", &Camera::background_color)
        .field("sky", &Camera::sky);

    // Properties rather than fields, so a value written through the registry passes through the
    // same setters as one set in code.
    registry.add<Rect_transform>("Rect_transform")
        .property("anchor_min", &Rect_transform::anchor_min, &Rect_transform::set_anchor_min)
        .property("anchor_max", &Rect_transform::anchor_max, &Rect_transform::set_anchor_max)
        .property("pivot", &Rect_transform::pivot, &Rect_transform::set_pivot)
        .property("size_delta", &Rect_transform::size_delta, &Rect_transform::set_size_delta)
        .property("anchored_position", &Rect_transform::anchored_position,
                  &Rect_transform::set_anchored_position);

    registry.add<Canvas>("Canvas")
        .field("render_mode", &Canvas::render_mode)
        .field("world_camera", &Canvas::world_camera)
        .field("scale_factor", &Canvas::scale_factor)
        .field("scale_mode", &Canvas::scale_mode)
        .field("reference_resolution", &Canvas::reference_resolution)
        .field("match_width_or_height", &Canvas::match_width_or_height)
        .field("screen_match_mode", &Canvas::screen_match_mode)
        .field("plane_distance", &Canvas::plane_distance)
        .field("sort_order", &Canvas::sort_order);

    // The builder is kept in a variable because entries are added in two steps: the shared Graphic
    // ones, then the text's own.
    auto text = registry.add<Ui_text>("Ui_text");
    graphic_fields(text);
    text.field("text", &Ui_text::text)
        .field("font", &Ui_text::font)
        .field("font_size", &Ui_text::font_size)
        .field("alignment", &Ui_text::alignment);

    auto image = registry.add<Ui_image>("Ui_image");
    graphic_fields(image);
    // Only fill_amount has a setter, which clamps: 1.5 is stored as 1 and -0.2 as 0. The other
    // entries are written as given.
    image.field("sprite", &Ui_image::sprite)
        .field("image_type", &Ui_image::image_type)
        .field("fill_method", &Ui_image::fill_method)
        .field("slice_border", &Ui_image::slice_border)
        .property("fill_amount", &Ui_image::fill_amount, &Ui_image::set_fill_amount);

    // As click takes no parameter, a slider's change event can name it without an argument: the
    // search for a float version finds none and falls back to the parameterless one.
    registry.add<Button>("Button")
        .field("on_click", &Button::on_click)
        .field("interactable", &Button::interactable)
        .method("click", &Button::click);

    // Values are set without raising the change events, and the events come last, so that a
    // scene's own values never reach its listeners as changes.
    registry.add<Slider>("Slider")
        .field("interactable", &Slider::interactable)
        .field("direction", &Slider::direction)
        .field("fill_image", &Slider::fill_image)
        .field("handle", &Slider::handle)
        .property("min_value", &Slider::min_value, &Slider::set_min_value)
        .property("max_value", &Slider::max_value, &Slider::set_max_value)
        .property("whole_numbers", &Slider::whole_numbers, &Slider::set_whole_numbers)
        .property("value", &Slider::value, &Slider::set_value_without_notify)
        .field("on_value_changed", &Slider::on_value_changed)
        .method("set_value", &Slider::set_value);

    // Writing the is_on property is silent, while the methods set_is_on and click raise the change
    // event. Another toggle's event naming set_is_on without an argument passes its new state on.
    registry.add<Toggle>("Toggle")
        .field("interactable", &Toggle::interactable)
        .field("graphic", &Toggle::graphic)
        .property("is_on", &Toggle::is_on, &Toggle::set_is_on_without_notify)
        .field("on_value_changed", &Toggle::on_value_changed)
        .method("set_is_on", &Toggle::set_is_on)
        .method("click", &Toggle::click);

    // Here too the value property uses the setter that does not notify, and listeners name the
    // set_value method instead.
    registry.add<Dropdown>("Dropdown")
        .field("interactable", &Dropdown::interactable)
        .field("caption_text", &Dropdown::caption_text)
        .field("item_height", &Dropdown::item_height)
        .field("item_font_size", &Dropdown::item_font_size)
        .property("options", &Dropdown::options, &Dropdown::set_options)
        .property("value", &Dropdown::value, &Dropdown::set_value_without_notify)
        .field("on_value_changed", &Dropdown::on_value_changed)
        .method("set_value", &Dropdown::set_value)
        .method("show", &Dropdown::show)
        .method("hide", &Dropdown::hide);
}

}  // namespace platform

/*
 * Keeps a number within a range and shows it as an image's fill amount and a handle's anchors.
 * Setters and pointer input both end in set(), which constrains the number, stores it, redraws and
 * then raises the event if asked. Pointer positions first become a share from 0 to 1 along the
 * slider's direction, and the same share drives the drawing.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/input/pointer_event.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"

namespace platform {

// Moving a bound can move the value and raise the event. With value 5 in 0 to 10, setting min to
// 20 gives 10, and setting max to 30 then gives 20.
void Slider::set_min_value(float v) {
    min_ = v;
    set(value_, true);
}

void Slider::set_max_value(float v) {
    max_ = v;
    set(value_, true);
}

void Slider::set_whole_numbers(bool on) {
    whole_numbers_ = on;
    set(value_, true);
}

float Slider::constrained(float v) const {
    // A reversed range (min above max) still holds the value between the two.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    if (!whole_numbers_) return v;
    // The nearest whole number inside the range; the bound itself when none lies inside.
    float whole = std::round(v);
    // Rounding can leave the range: with bounds 0 and 2.6, 2.6 rounds to 3 and comes back to 2.
    if (whole > hi) whole = std::floor(hi);
    if (whole < lo) whole = std::ceil(lo);
    return whole >= lo && whole <= hi ? whole : v;
}

void Slider::set_value(float v) {
    set(v, true);
}

void Slider::set_value_without_notify(float v) {
    set(v, false);
}

void Slider::set(float v, bool notify) {
    const float next = constrained(v);
    const bool changed = next != value_;
    value_ = next;
    // Redrawn even when the value is unchanged, since a new bound alters its share. The event
    // comes last, so listeners read the new value.
    show_value();
    if (changed && notify) on_value_changed.invoke(value_);
}

float Slider::normalized_value() const {
    // Avoids dividing by zero. A reversed range works: 7 between min 10 and max 0 gives 0.3.
    if (max_ == min_) return 0;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::set_normalized_value(float share) {
    set_value(min_ + (max_ - min_) * std::clamp(share, 0.0f, 1.0f));
}

void Slider::on_create() {
    show_value();
}

void Slider::on_pointer_down(const Pointer_event& e) {
    follow_pointer(e);
}

void Slider::on_pointer_drag(const Pointer_event& e) {
    follow_pointer(e);
}

void Slider::follow_pointer(const Pointer_event& e) {
    if (!interactable || e.button != Pointer_button::left) return;
    auto* rect = object().get_component<Rect_transform>();
    auto* canvas = object().get_component_in_parent<Canvas>();
    if (!rect || !canvas) return;
    Vec2 local;
    if (!rect->screen_point_to_local(e.position, canvas->camera(), local)) return;
    const Rect r = rect->rect();
    const bool horizontal = direction == Slider_direction::left_to_right ||
                            direction == Slider_direction::right_to_left;
    const float length = horizontal ? r.size.x : r.size.y;
    if (length <= 0) return;
    // Local coordinates start at the pivot, so the rectangle's min is subtracted: x 50 in -100 to
    // 100 gives 0.75.
    float share = horizontal ? (local.x - r.min.x) / length : (local.y - r.min.y) / length;
    if (direction == Slider_direction::right_to_left ||
        direction == Slider_direction::top_to_bottom)
        share = 1 - share;
    set_normalized_value(share);
}

void Slider::show_value() {
    const float share = normalized_value();
    if (Ui_image* fill = fill_image.get()) fill->set_fill_amount(share);
    Rect_transform* h = handle.get();
    if (!h) return;
    // Moving the anchors keeps the handle's offset from them.
    Vec2 at{0.5f, 0.5f};
    // Only the axis of travel changes; the other stays centred at 0.5.
    switch (direction) {
        case Slider_direction::left_to_right:
            at.x = share;
            break;
        case Slider_direction::right_to_left:
            at.x = 1 - share;
            break;
        case Slider_direction::bottom_to_top:
            at.y = share;
            break;
        case Slider_direction::top_to_bottom:
            at.y = 1 - share;
            break;
    }
    h->set_anchors(at, at);
}

}  // namespace platform

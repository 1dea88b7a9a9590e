#pragma once
// A slider: a value between a lowest and a highest one, set in code or by the pointer pressing
// and dragging along the slider's rectangle. A change of the value raises `on_value_changed`
// with the new value, whether code or the player made it; setting the value it already has
// raises nothing. The fill image (its fill amount) and the handle show the value.

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/value_event.h"

namespace platform {

class Rect_transform;
class Ui_image;

// Where the lowest value lies: left_to_right has it at the left edge.
enum class Slider_direction { left_to_right, right_to_left, bottom_to_top, top_to_bottom };

class Slider : public Component {
  public:
    Value_event<float> on_value_changed;
    // A slider that is not interactable ignores the pointer (code may still set its value).
    bool interactable = true;
    Slider_direction direction = Slider_direction::left_to_right;
    // Its fill amount follows the value, 0 at the lowest and 1 at the highest; may be absent.
    Ref<Ui_image> fill_image;
    // Its anchors are put at the value's point along its parent's rectangle (the slider's, or
    // an area spanning it), so the handle moves with the value; may be absent.
    Ref<Rect_transform> handle;

    // 0 and 1 on construction. A new bound that leaves the value outside moves the value in
    // (raising the change event).
    float min_value() const { return min_; }
    float max_value() const { return max_; }
    void set_min_value(float v);
    void set_max_value(float v);
    // Values are rounded to the nearest whole number within the range when on; off on
    // construction.
    bool whole_numbers() const { return whole_numbers_; }
    void set_whole_numbers(bool on);

    // The value, within the bounds; the lowest on construction.
    float value() const { return value_; }
    // Clamps (and rounds for whole numbers); raises on_value_changed when the value changes.
    void set_value(float v);
    // The same without raising the event (the scene loader's path).
    void set_value_without_notify(float v);
    // The value as a share of the range, 0 to 1 (0 when the range is empty).
    float normalized_value() const;
    void set_normalized_value(float share);

    void on_create() override;
    void on_pointer_down(const Pointer_event& e) override;
    void on_pointer_drag(const Pointer_event& e) override;

  private:
    float constrained(float v) const;
    void set(float v, bool notify);
    void follow_pointer(const Pointer_event& e);
    void show_value();

    float min_ = 0;
    float max_ = 1;
    bool whole_numbers_ = false;
    float value_ = 0;
};

}  // namespace platform

#pragma once
// The on-screen joystick: a round base with a knob that follows the finger. A press or drag on
// the base becomes an input vector with components in -1..1 (after the dead zone, the length
// limit and the axis option), the knob moves to show it, and two events tell the listeners:
// Touch_position_event with the input at every press and drag, Touch_activity with true on a
// press (after the first position) and false on release. When created, the joystick registers
// itself with the scene's game state.

#include <cstdint>

#include "platform/math/vec.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/callback_list.h"
#include "platform/scene/ref.h"

namespace platform {
class Camera;
class Canvas;
class Rect_transform;
class Type_registry;
}  // namespace platform

// Which axes the joystick's input keeps.
enum class AxisOptions : std::int32_t { Both = 0, Horizontal = 1, Vertical = 2 };

class Joystick : public platform::Behaviour {
  public:
    // The input vector at every press and drag.
    platform::Callback_list<void(platform::Vec2)> Touch_position_event;
    // True when the base is pressed, false when it is released.
    platform::Callback_list<void(bool)> Touch_activity;

    // Read-out of the input; snapped to -1, 0 or 1 where snapX / snapY ask for it.
    float Horizontal() const;
    float Vertical() const;
    platform::Vec2 Direction() const { return {Horizontal(), Vertical()}; }

    // How far the knob travels at full input, in base radii; stored as its absolute value.
    float HandleRange() const { return handleRange; }
    void HandleRange(float value);
    // Input lengths up to this count as no input; stored as its absolute value.
    float DeadZone() const { return deadZone; }
    void DeadZone(float value);
    ::AxisOptions AxisOptions() const { return axisOptions; }
    void AxisOptions(::AxisOptions value) { axisOptions = value; }
    bool SnapX() const { return snapX; }
    void SnapX(bool value) { snapX = value; }
    bool SnapY() const { return snapY; }
    void SnapY(bool value) { snapY = value; }

    void on_create() override;
    // The drag step: the pointer moved while pressing the base.
    void on_pointer_drag(const platform::Pointer_event& event) override;
    // Takes its rectangle and canvas, and centres the base's pivot and the knob.
    void on_start() override;
    // The press step: the drag step, then Touch_activity(true).
    void on_pointer_down(const platform::Pointer_event& event) override;
    // Applies the dead zone and the length limit to `input`.
    virtual void HandleInput(float magnitude, platform::Vec2 normalised, platform::Vec2 radius,
                             const platform::Camera* cam);
    // The release step: input and knob back to zero, then Touch_activity(false).
    void on_pointer_up(const platform::Pointer_event& event) override;

  protected:
    friend void register_launch_types(platform::Type_registry& registry);

    float handleRange = 1;
    float deadZone = 0;
    ::AxisOptions axisOptions = ::AxisOptions::Both;
    bool snapX = false;
    bool snapY = false;
    // The base; its size gives the radius.
    platform::Ref<platform::Rect_transform> background;
    // The knob.
    platform::Ref<platform::Rect_transform> handle;
    // The joystick's own rectangle and its canvas, taken when it starts.
    platform::Ref<platform::Rect_transform> baseRect;
    platform::Ref<platform::Canvas> canvas;
    // The camera the canvas is drawn through, taken at each drag; absent for an overlay.
    platform::Ref<platform::Camera> cam;
    platform::Vec2 input;

  private:
    // -1, 0 or 1 for one component of the input; `horizontal` names the axis it belongs to.
    float SnapFloat(float value, bool horizontal) const;
};

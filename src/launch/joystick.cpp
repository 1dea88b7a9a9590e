/*
 * Turns pointer positions over the base into an input vector, moves the knob to match and tells
 * the listeners. A press runs the drag step first, which measures the pointer from the base's
 * centre, drops an excluded axis and lets HandleInput limit the result; a release sets the vector
 * back to zero. Horizontal and Vertical snap the shared `input` only when read, so the events
 * carry the unsnapped vector.
 */
#include "launch/joystick.h"

#include <algorithm>
#include <cmath>

#include "core/game_administrator.h"
#include "platform/base/log.h"
#include "platform/math/portable_math.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/rect_transform.h"

using platform::Vec2;

void Joystick::HandleRange(float value) {
    handleRange = std::fabs(value);
}

void Joystick::DeadZone(float value) {
    deadZone = std::fabs(value);
}

float Joystick::Horizontal() const {
    return snapX ? SnapFloat(input.x, true) : input.x;
}

float Joystick::Vertical() const {
    return snapY ? SnapFloat(input.y, false) : input.y;
}

// Registered at creation rather than at start because Player_control asks the game state for the
// joystick in its own on_start.
void Joystick::on_create() {
    if (Game_administrator* game = Game_administrator::Instance()) game->Add_joystick(this);
}

void Joystick::on_start() {
    HandleRange(handleRange);
    DeadZone(deadZone);
    baseRect.reset(get_component<platform::Rect_transform>());
    canvas.reset(object().get_component_in_parent<platform::Canvas>());
    if (!canvas) platform::log_error("The Joystick is not placed inside a canvas");

    const Vec2 center{0.5f, 0.5f};
    if (background) background->set_pivot(center);
    if (handle) {
        handle->set_anchors(center, center);
        handle->set_pivot(center);
        handle->set_anchored_position({0, 0});
    }
}

void Joystick::on_pointer_down(const platform::Pointer_event& event) {
    on_pointer_drag(event);
    Touch_activity.invoke(true);
}

void Joystick::on_pointer_drag(const platform::Pointer_event& event) {
    // Without its canvas or base the joystick has no frame of reference for the pointer.
    if (!canvas || !background) return;
    cam.reset(canvas->camera());
    const platform::Vec3 c = platform::world_to_screen_point(cam.get(), background->position());
    const Vec2 radius = background->size() * 0.5f;
    const float scale = canvas->root_canvas().scale_factor;
    // The canvas scale turns the radius into screen pixels: with radius 100 and scale 2, a pointer
    // 100 pixels right of the centre gives x = 0.5.
    input = Vec2{(event.position.x - c.x) / (radius.x * scale),
                 (event.position.y - c.y) / (radius.y * scale)};

    // Done before HandleInput so that the dropped axis counts neither toward the dead zone nor
    // toward the length limit.
    if (axisOptions == ::AxisOptions::Horizontal) input.y = 0;
    if (axisOptions == ::AxisOptions::Vertical) input.x = 0;
    HandleInput(input.length(), input.normalized(), radius, cam.get());

    if (handle)
        handle->set_anchored_position(
            {input.x * radius.x * handleRange, input.y * radius.y * handleRange});
    Touch_position_event.invoke(input);
}

void Joystick::HandleInput(float magnitude, Vec2 normalised, Vec2, const platform::Camera*) {
    if (magnitude <= deadZone) {
        input = {0, 0};
    } else if (magnitude > 1) {
        input = normalised;
    }
}

// No position event is raised here, so listeners keep their last vector and have to heed the
// false.
void Joystick::on_pointer_up(const platform::Pointer_event&) {
    input = {0, 0};
    if (handle) handle->set_anchored_position({0, 0});
    Touch_activity.invoke(false);
}

// With both axes kept, the angle splits the circle into eight sectors of 45 degrees: input (0.3,
// 0.9) lies about 18 degrees from up, so the horizontal part gives 0 and the vertical part 1.
float Joystick::SnapFloat(float value, bool horizontal) const {
    if (value == 0) return 0;
    const float sign = value > 0 ? 1.0f : -1.0f;
    if (axisOptions != ::AxisOptions::Both) return sign;

    // Angle between the input and the up direction (0, 1), in degrees.
    const float d = input.length() * 1.0f;
    const float angle =
        d < 1e-15f ? 0.0f
                   : platform::portable_acos(std::clamp(input.y / d, -1.0f, 1.0f)) * platform::k_rad_to_deg;
    if (horizontal) return (angle < 22.5f || angle > 157.5f) ? 0.0f : sign;
    return (angle > 67.5f && angle < 112.5f) ? 0.0f : sign;
}

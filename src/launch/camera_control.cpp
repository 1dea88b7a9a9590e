#include "launch/camera_control.h"

#include <algorithm>
#include <cmath>

#include "core/game_administrator.h"
#include "platform/render/camera.h"

void Camera_control::on_create() {
    if (Game_administrator* game = Game_administrator::Instance())
        game->Add_camera(get_component<platform::Camera>());
}

void Camera_control::on_start() {
    Game_administrator::End_game_event().add_listener(this, &Camera_control::Run_ended);
}

void Camera_control::Run_ended() {
    // A won run stops the camera where it is, outside the finish, to watch the figure cross.
    if (Game_administrator* game = Game_administrator::Instance(); game && game->Find_out_win())
        Activity_bool = false;
}

void Camera_control::late_update() {
    if (Activity_bool) Follow();
}

void Camera_control::on_debug_overlay(platform::Debug_draw&) {
    if (Debug_mode) Follow();
}

void Camera_control::Follow() {
    if (!Target) return;
    const platform::Vec3 target = Target->transform().position();
    transform().set_position(target + Offset + Shake_offset());
    Widen_with_speed(target);
}

void Camera_control::Widen_with_speed(platform::Vec3 target) {
    platform::Camera* camera = get_component<platform::Camera>();
    const float dt = frame_time();
    if (!camera || dt <= 0) return;
    if (base_fov_ < 0) base_fov_ = camera->field_of_view;
    float wanted = 0;
    if (has_last_target_ && Wide_full_speed > Wide_from_speed) {
        const float speed = (target - last_target_).length() / dt;
        wanted = Wide_extra_fov *
                 std::clamp((speed - Wide_from_speed) / (Wide_full_speed - Wide_from_speed), 0.0f,
                            1.0f);
    }
    last_target_ = target;
    has_last_target_ = true;
    // Eased over about a quarter of a second, so a bounce does not jerk the view.
    extra_fov_ += (wanted - extra_fov_) * std::min(1.0f, 4 * dt);
    camera->field_of_view = base_fov_ + extra_fov_;
}

void Camera_control::Shake(float strength) {
    shake_strength_ = strength;
    shake_left_ = Shake_time;
}

platform::Vec3 Camera_control::Shake_offset() {
    if (shake_left_ <= 0 || Shake_time <= 0) return {};
    shake_left_ -= frame_time();
    const float fade = std::fmax(shake_left_, 0.0f) / Shake_time;
    // Two unrelated fast sines rather than the engine's random source, which a shake must not
    // draw from: the course's random spreads stay as they were.
    const float t = static_cast<float>(engine().time().time);
    return platform::Vec3{std::sin(t * 71.0f), std::sin(t * 53.0f + 1.3f), 0} *
           (shake_strength_ * fade);
}

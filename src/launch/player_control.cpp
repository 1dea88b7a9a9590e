/*
 * Steers the launched figure with impulses while the joystick is held, reports the distance
 * covered and ends the run when the figure stops moving along z. The joystick's two events only
 * store a direction and a held flag, which update reads after its stall check. A stall sets
 * No_movement and schedules a second check 0.3 seconds later, which either ends the game or clears
 * the flag; the distance is not updated meanwhile.
 */
#include "launch/player_control.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/game_administrator.h"
#include "hud/end_game_ui.h"
#include "hud/interface_administrator.h"
#include "launch/camera_control.h"
#include "launch/joystick.h"
#include "platform/particles/particle_effect.h"
#include "platform/physics/rigid_body.h"

using platform::Vec3;

void Player_control::Activity_PS_fire(bool _activity) {
    if (Fire_PS) Fire_PS->object().set_active(_activity);
}

void Player_control::on_start() {
    if (Camera_control* camera = Camera_control::Instance())
        camera->Add_point_player(Point_camera.get());
    if (!Joystick_script)
        if (Game_administrator* game = Game_administrator::Instance())
            Joystick_script.reset(game->Find_out_joystick<Joystick>());
    Start_position_z = Figure_z();
    if (Joystick_script) {
        Joystick_script->Touch_position_event.add(this, &Player_control::Direction_movement);
        Joystick_script->Touch_activity.add(this, &Player_control::Activity_movement);
    }
}

void Player_control::update() {
    if (Stalling() && !No_movement) {
        // The flag keeps the following frames of the same stall from scheduling further checks.
        No_movement = true;
        invoke("Preparation_movement", 0.3f, &Player_control::Preparation_movement);
    }
    if (!No_movement) Distance_traveled();
    if (Movement_bool && Control_bool) Movement();
    Show_stall_warning();
}

void Player_control::Show_stall_warning() {
    Interface_administrator* ui = Interface_administrator::Instance();
    if (!ui || !Body) return;
    const Game_administrator* game = Game_administrator::Instance();
    const bool ended = game && game->End_game_bool;
    if (!ended && std::fabs(Body->velocity().z) < Slow_speed)
        Slow_time += frame_time();
    else
        Slow_time = 0;
    // A fade time of 0 or less is replaced by 1 to keep the division valid. With a delay of 1 and
    // a fade of 2, 1.5 slow seconds give (1.5 - 1) / 2 = 0.25.
    const float fade = Slow_warning_fade > 0 ? Slow_warning_fade : 1;
    ui->Stall_warning(std::clamp((Slow_time - Slow_warning_delay) / fade, 0.0f, 1.0f));
}

bool Player_control::Stalling() const {
    if (!Body) return false;
    const float vz = Body->velocity().z;
    return -2 < vz && vz < 2;
}

float Player_control::Figure_z() const {
    return Body ? Body->transform().position().z : transform().position().z;
}

void Player_control::Preparation_movement() {
    if (Stalling()) {
        // No_movement stays true on this path, so no further check is scheduled and the distance
        // keeps its last value.
        if (Game_administrator* game = Game_administrator::Instance()) game->End_game(false);
        return;
    }
    No_movement = false;
}

void Player_control::Distance_traveled() {
    // Rounded up to whole units, so 10.2 counts as 11, and the share sent to the panel is computed
    // from the rounded value.
    const auto distance = static_cast<std::int32_t>(std::ceil(Figure_z() - Start_position_z));
    if (End_game_UI* panel = End_game_UI::Instance())
        panel->Change_Distance_covered(static_cast<float>(distance) /
                                       (Finish_position.z - Start_position_z));
    if (Game_administrator* game = Game_administrator::Instance())
        game->Change_Distance_traveled(distance);
}

void Player_control::Movement() {
    if (Body_ragdoll_array.empty() || !Body_ragdoll_array.front()) return;
    const Vec3 v = Body_ragdoll_array.front()->velocity();
    const Vec3& m = Movement_direction;
    float h = 0;
    // Steering is on or off: past 0.5 the push is full. The limit applies only in the pushed
    // direction, so a figure at its top speed can still be steered back.
    if (m.x > 0.5f && v.x < Max_speed_sideways)
        h = 1;
    else if (m.x < -0.5f && v.x > -Max_speed_sideways)
        h = -1;
    float f = 0;
    if (m.z > 0.5f && v.z < Max_speed_forward)
        f = 1;
    else if (m.z < -0.5f && v.z > Max_speed_back)
        f = -1;
    // Scaling by the frame time keeps the total push per second the same at any frame rate.
    const Vec3 impulse = Vec3{h, 0, f} * Speed_movement * frame_time();
    for (auto& body : Body_ragdoll_array)
        if (body) body->add_force(impulse, platform::Force_mode::impulse);
}

void Player_control::Direction_movement(platform::Vec2 _direction) {
    Movement_direction = Vec3{_direction.x, 0, _direction.y};
}

void Player_control::Activity_movement(bool _activity) {
    Movement_bool = _activity;
}

#include "launch/launch_types.h"

#include "launch/camera_control.h"
#include "launch/cannon.h"
#include "launch/run_ghost.h"
#include "launch/controller_player.h"
#include "launch/desktop_controls.h"
#include "launch/fire_cannon_button.h"
#include "launch/fixed_joystick.h"
#include "launch/joystick.h"
#include "launch/limb_swing.h"
#include "launch/player_control.h"
#include "platform/particles/particle_effect.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

void register_launch_types(platform::Type_registry& registry) {
    registry.add_enum<AxisOptions>({{"Both", 0}, {"Horizontal", 1}, {"Vertical", 2}},
                                   "AxisOptions");

    using C = Cannon;
    registry.add<C>("Cannon")
        .field("Speed_change_force_indicator", &C::Speed_change_force_indicator)
        .field("Max_force", &C::Max_force)
        .field("Super_Shot_Range", &C::Super_Shot_Range)
        .field("Bonus_power_percent", &C::Bonus_power_percent)
        .field("Max_incline", &C::Max_incline)
        .field("PS_shot", &C::PS_shot)
        .field("PS_charger", &C::PS_charger)
        .field("Player_ragdoll", &C::Player_ragdoll)
        .field("Body_ragdoll", &C::Body_ragdoll)
        .field("Random_percent_rotation", &C::Random_percent_rotation)
        .field("Random_percent_power", &C::Random_percent_power)
        .field("Launch_kick", &C::Launch_kick)
        .field("Start_bool", &C::Start_bool)
        .field("Up_indicator", &C::Up_indicator)
        .field("Value_indicator", &C::Value_indicator)
        .field("Vertical_rotation", &C::Vertical_rotation)
        .field("Index_lvl", &C::Index_lvl)
        .method("Fire", &C::Fire);

    registry.add<Limb_swing>("Limb_swing")
        .field("Look_array", &Limb_swing::Look_array)
        .field("Duration", &Limb_swing::Duration)
        .field("Amplitude", &Limb_swing::Amplitude)
        .field("Frequency", &Limb_swing::Frequency);

    registry.add<Run_ghost>("Run_ghost")
        .field("Figure", &Run_ghost::Figure)
        .field("Ghost", &Run_ghost::Ghost)
        .field("Sample_time", &Run_ghost::Sample_time);

    registry.add<Fire_cannon_button>("Fire_cannon_button")
        .method("Fire_cannon", &Fire_cannon_button::Fire_cannon);

    using P = Player_control;
    registry.add<P>("Player_control")
        .field("Body", &P::Body)
        .field("Joystick_script", &P::Joystick_script)
        .field("Finish_position", &P::Finish_position)
        .field("Speed_movement", &P::Speed_movement)
        .field("Max_speed_forward", &P::Max_speed_forward)
        .field("Max_speed_back", &P::Max_speed_back)
        .field("Max_speed_sideways", &P::Max_speed_sideways)
        .field("Slow_speed", &P::Slow_speed)
        .field("Slow_warning_delay", &P::Slow_warning_delay)
        .field("Slow_warning_fade", &P::Slow_warning_fade)
        .field("Body_ragdoll_array", &P::Body_ragdoll_array)
        .field("Fire_PS", &P::Fire_PS)
        .field("Point_camera", &P::Point_camera)
        .field("No_movement", &P::No_movement)
        .field("Start_position_z", &P::Start_position_z)
        .field("Movement_bool", &P::Movement_bool)
        .field("Control_bool", &P::Control_bool)
        .field("Movement_direction", &P::Movement_direction)
        .method("Activity_control", &P::Activity_control)
        .method("Activity_PS_fire", &P::Activity_PS_fire);

    registry.add<Camera_control>("Camera_control")
        .field("Target", &Camera_control::Target)
        .field("Offset", &Camera_control::Offset)
        .field("Activity_bool", &Camera_control::Activity_bool)
        .field("Debug_mode", &Camera_control::Debug_mode)
        .field("Shake_time", &Camera_control::Shake_time)
        .field("Wide_extra_fov", &Camera_control::Wide_extra_fov)
        .field("Wide_from_speed", &Camera_control::Wide_from_speed)
        .field("Wide_full_speed", &Camera_control::Wide_full_speed)
        .method("Change_activity", &Camera_control::Change_activity)
        .method("Shake", &Camera_control::Shake);

    // Its callback lists are filled in code by the characters that listen.
    registry.add<Controller_player>("Controller_player")
        .field("Attack_key_name", &Controller_player::Attack_key_name)
        .field("Jump_key_name", &Controller_player::Jump_key_name);

    registry.add<Desktop_controls>("Desktop_controls")
        .field("Joystick_script", &Desktop_controls::Joystick_script);

    // FixedJoystick adds nothing to Joystick: both take the same fields.
    auto joystick_fields = [](auto builder) {
        using J = Joystick;
        builder.field("handleRange", &J::handleRange)
            .field("deadZone", &J::deadZone)
            .field("axisOptions", &J::axisOptions)
            .field("snapX", &J::snapX)
            .field("snapY", &J::snapY)
            .field("background", &J::background)
            .field("handle", &J::handle)
            .field("baseRect", &J::baseRect)
            .field("canvas", &J::canvas)
            .field("cam", &J::cam)
            .field("input", &J::input);
    };
    joystick_fields(registry.add<Joystick>("Joystick"));
    joystick_fields(registry.add<FixedJoystick>("FixedJoystick"));
}

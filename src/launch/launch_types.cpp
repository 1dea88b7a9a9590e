/*
 * Describes the launch folder's behaviours to the type registry, so that the scene loader knows
 * their fields and chosen methods by name. One function adds the joystick's axis enumeration and
 * then the types, each as a chain of a name, a summary, member pointers with descriptions and, for
 * some, methods. The two joystick types share one field list through a local lambda. The name
 * strings stand apart from the C++ identifiers, so the compiler does not notice when a renamed
 * member leaves its string behind.
 */
#include "launch/launch_types.h"

#include "launch/camera_control.h"
#include "launch/cannon.h"
#include "launch/controller_player.h"
#include "launch/desktop_controls.h"
#include "launch/fire_cannon_button.h"
#include "launch/fixed_joystick.h"
#include "launch/joystick.h"
#include "launch/limb_swing.h"
#include "launch/player_control.h"
#include "launch/run_ghost.h"
#include "platform/particles/particle_effect.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

// Joystick names this function as a friend, which is what lets it take pointers to that class's
// protected fields. A change of its name or signature therefore has to be made in the friend
// declaration too.
void register_launch_types(platform::Type_registry& registry) {
    // The numbers are written out by hand and have to match the enumerators of AxisOptions. A new
    // axis option needs a pair here as well, since nothing derives this list from the enumeration.
    registry.add_enum<AxisOptions>({{"Both", 0}, {"Horizontal", 1}, {"Vertical", 2}},
                                   "AxisOptions");

    using C = Cannon;
    // Tuning values, scene references and the aim state are listed, while step, start_rotation and
    // end_rotation are left out: they are private and matter only during the final turn.
    // Random_percent_rotation is relative to Max_incline, so at the defaults 20 percent of 15
    // degrees is 3 degrees, and raising Max_incline widens the spread too. Of the methods only
    // Fire is listed.
    registry.add<C>("Cannon")
        .about("The cannon of a level")
        .field("Speed_change_force_indicator", &C::Speed_change_force_indicator,
               "indicator speed, in indicator units per second of scaled game time")
        .field("Max_force", &C::Max_force, "base launch force")
        .field("Super_Shot_Range", &C::Super_Shot_Range,
               "half-width of the super-shot window around indicator value 0; widened by the saved "
               "super-shot level when the cannon starts")
        .field("Bonus_power_percent", &C::Bonus_power_percent,
               "percent of extra force per power upgrade level")
        .field("Max_incline", &C::Max_incline, "horizontal turn, in degrees, at indicator value ±1")
        .field("PS_shot", &C::PS_shot, "the muzzle blast")
        .field("PS_charger", &C::PS_charger,
               "the charging effect of a super shot; its scene object is switched on and off")
        .field("Player_ragdoll", &C::Player_ragdoll,
               "the figure; its scene object stays inactive until the launch")
        .field("Body_ragdoll", &C::Body_ragdoll,
               "the figure's body parts that receive the launch force")
        .field("Random_percent_rotation", &C::Random_percent_rotation,
               "random spread of the turn, in percent of Max_incline")
        .field("Random_percent_power", &C::Random_percent_power,
               "random spread of the force, in percent")
        .field("Launch_kick", &C::Launch_kick,
               "how hard the launch jolts the follow camera, in world units")
        .field("Start_bool", &C::Start_bool,
               "aiming: the indicator swings and the cannon accepts a shot")
        .field("Up_indicator", &C::Up_indicator, "the indicator is rising")
        .field("Value_indicator", &C::Value_indicator,
               "the indicator, −1 to +1 while aiming; replaced by the force multiplier (1 or 1.25) "
               "at the launch")
        .field("Vertical_rotation", &C::Vertical_rotation,
               "the cannon's pitch in degrees, read when it starts")
        .field("Index_lvl", &C::Index_lvl,
               "the level's number, copied from the game state when the cannon starts")
        .method("Fire", &C::Fire);

    // The order of Look_array carries meaning: update gives alternate limbs opposite phase, so
    // left and right have to take turns for the two sides to swing against each other. Duration
    // and Frequency work together: at the defaults, 1.2 seconds at 3 swings a second make 3.6
    // swings. The recorded poses and the elapsed time are left out because on_enable rebuilds
    // them.
    registry.add<Limb_swing>("Limb_swing")
        .about("Swings the launched figure's drawn forearms and shins about their joints")
        .field("Look_array", &Limb_swing::Look_array,
               "the looks swung: forearms and shins, left and right alternating")
        .field("Duration", &Limb_swing::Duration, "seconds from the launch to rest")
        .field("Amplitude", &Limb_swing::Amplitude, "the swing at the launch, in degrees")
        .field("Frequency", &Limb_swing::Frequency, "swings a second");

    // Figure and Ghost belong together: the ghost's children carry the names of the figure's body
    // parts, so a renamed body part needs the same new name on the ghost's child.
    registry.add<Run_ghost>("Run_ghost")
        .about("The ghost of the level's best run, flying beside the figure")
        .field("Figure", &Run_ghost::Figure,
               "the player's figure; its launch (becoming active) starts the clock")
        .field("Ghost", &Run_ghost::Ghost,
               "the ghost's figure: children named like the figure's body parts")
        .field("Sample_time", &Run_ghost::Sample_time,
               "seconds of game time between two recorded poses");

    // It has no fields because it holds no reference to the cannon: the press goes to whichever
    // cannon the scene has.
    registry.add<Fire_cannon_button>("Fire_cannon_button")
        .about("The behaviour behind the fire button")
        .method("Fire_cannon", &Fire_cannon_button::Fire_cannon);

    using P = Player_control;
    // Direction_movement and Activity_movement are not listed because on_start subscribes them to
    // the joystick in code. Two slow-speed rules stand side by side: the warning follows
    // Slow_speed, while the stall that can end the run uses a fixed limit of 2 units per second in
    // Stalling, so changing Slow_speed moves the warning only. Max_speed_back is a signed
    // velocity: at -5, backward steering works until the forward velocity has fallen to -5.
    registry.add<P>("Player_control")
        .about("Flight control of the launched figure")
        .field("Body", &P::Body, "the figure's main body; its velocity decides stalls")
        .field(
            "Joystick_script", &P::Joystick_script,
            "the joystick; when absent at start, the one registered with the game state is taken")
        .field("Finish_position", &P::Finish_position,
               "the finish; only its z is used, for the share of the course covered")
        .field("Speed_movement", &P::Speed_movement, "steering strength")
        .field("Max_speed_forward", &P::Max_speed_forward,
               "forward steering stops once the forward velocity reaches this")
        .field("Max_speed_back", &P::Max_speed_back,
               "backward steering stops once the forward velocity is at or below this")
        .field("Max_speed_sideways", &P::Max_speed_sideways,
               "sideways steering stops once the sideways velocity reaches this in the pushed "
               "direction")
        .field(
            "Slow_speed", &P::Slow_speed,
            "below this speed along the course (world units per second) the stall warning fades in")
        .field("Slow_warning_delay", &P::Slow_warning_delay,
               "seconds below Slow_speed before the warning starts")
        .field("Slow_warning_fade", &P::Slow_warning_fade, "seconds the warning takes to fade in")
        .field("Body_ragdoll_array", &P::Body_ragdoll_array,
               "the figure's body parts; all are pushed; the first one's velocity is tested by "
               "steering")
        .field("Fire_PS", &P::Fire_PS,
               "the fire trail of a super shot; its scene object is switched on")
        .field("Point_camera", &P::Point_camera, "the point that the follow camera tracks")
        .field("No_movement", &P::No_movement,
               "a stall is being confirmed (or the run was lost by a stall)")
        .field("Start_position_z", &P::Start_position_z,
               "the figure's world z when the behaviour starts")
        .field("Movement_bool", &P::Movement_bool, "the joystick is held")
        .field("Control_bool", &P::Control_bool,
               "steering allowed; course objects clear and set it")
        .field("Movement_direction", &P::Movement_direction,
               "the joystick's last direction: x = joystick x, y = 0, z = joystick y")
        .method("Activity_control", &P::Activity_control)
        .method("Activity_PS_fire", &P::Activity_PS_fire);

    // The view widens between two speeds, so Wide_from_speed belongs below Wide_full_speed. The
    // strength of the launch jolt is not set here but in Cannon's Launch_kick; Shake_time sets
    // only how long a shake lasts.
    registry.add<Camera_control>("Camera_control")
        .about("The follow camera")
        .field("Target", &Camera_control::Target, "the point to follow")
        .field("Offset", &Camera_control::Offset,
               "the camera's position relative to the target, in world axes")
        .field("Activity_bool", &Camera_control::Activity_bool, "following is switched on")
        .field("Debug_mode", &Camera_control::Debug_mode,
               "place the camera at the target in the editor's debug overlay too")
        .field("Shake_time", &Camera_control::Shake_time,
               "seconds of scaled game time a shake lasts, fading over them")
        .field("Wide_extra_fov", &Camera_control::Wide_extra_fov,
               "degrees the view widens by at full speed")
        .field("Wide_from_speed", &Camera_control::Wide_from_speed,
               "speed (world units per second) at which the view starts to widen")
        .field("Wide_full_speed", &Camera_control::Wide_full_speed,
               "speed (world units per second) at which it is widest")
        .method("Change_activity", &Camera_control::Change_activity)
        .method("Shake", &Camera_control::Shake);

    // Its callback lists are filled in code by the characters that listen.
    registry.add<Controller_player>("Controller_player")
        .about("Keyboard-and-mouse input for desktop play")
        .field("Attack_key_name", &Controller_player::Attack_key_name,
               "settings key of the key row whose binding replaces the fixed attack key; empty "
               "keeps it")
        .field("Jump_key_name", &Controller_player::Jump_key_name,
               "settings key of the key row whose binding replaces the fixed jump key (Space); "
               "empty keeps it");

    // Steering_bool and Subscribed_bool are private running state, so the joystick reference is
    // the single field. Player_control has the same field with the same fallback, so leaving both
    // empty makes the keys and the flight use the same registered joystick.
    registry.add<Desktop_controls>("Desktop_controls")
        .about("Desktop play through the input poller")
        .field("Joystick_script", &Desktop_controls::Joystick_script,
               "the joystick whose events the keys raise; the one registered with the game state "
               "when absent");

    // FixedJoystick adds nothing to Joystick: both take the same fields.
    auto joystick_fields = [](auto builder) {
        using J = Joystick;
        // The `auto` parameter lets this list take the builder of either class, whatever its type.
        // The pointers name the data members and not the setters, so a negative handleRange or
        // deadZone loaded through them is made positive only when on_start passes it through the
        // setters.
        builder
            .field("handleRange", &J::handleRange,
                   "how far the knob travels, in base radii, at full input")
            .field("deadZone", &J::deadZone, "input magnitudes up to this value count as no input")
            .field("axisOptions", &J::axisOptions, "which axes the input keeps")
            .field("snapX", &J::snapX, "the read-out Horizontal snaps to −1, 0 or 1")
            .field("snapY", &J::snapY, "the read-out Vertical snaps to −1, 0 or 1")
            .field("background", &J::background, "the base; its size gives the radius")
            .field("handle", &J::handle, "the knob")
            .field("baseRect", &J::baseRect, "the joystick's own rectangle, taken when it starts")
            .field("canvas", &J::canvas, "the canvas that holds the joystick, taken when it starts")
            .field("cam", &J::cam,
                   "the camera through which the canvas is drawn, taken at each drag")
            .field("input", &J::input, "the current input");
    };
    joystick_fields(registry.add<Joystick>("Joystick").about("The on-screen joystick"));
    // The empty class still needs an entry of its own, because types are registered one by one and
    // this one has a different name. A field added to the shared list reaches both entries.
    joystick_fields(
        registry.add<FixedJoystick>("FixedJoystick")
            .about(
                "The joystick placed in the level scenes: its base stays where the scene puts it"));
}

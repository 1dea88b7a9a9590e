#pragma once
// Flight control of the launched figure. Every frame it reports the distance gained along the
// course (+z) since the launch, ends the run as lost when the figure stalls (speed along the
// course below 2 now and still 0.3 s later), and, while the on-screen joystick is held and
// steering is allowed, nudges the body parts sideways and along the course within speed limits.
//
// It sits on the figure's root, whose object stays inactive until the cannon fires, so it starts
// at the launch. The figure's position is that of `Body`'s object (the own object's without a
// `Body`), so the flight control may sit above the limbs as well as on the main limb.

#include <vector>

#include "platform/math/vec.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

namespace platform {
class Particle_effect;
class Rigid_body;
}  // namespace platform
class Joystick;

class Player_control : public platform::Behaviour {
  public:
    // The figure's main body: its velocity decides stalls, its position the distance.
    platform::Ref<platform::Rigid_body> Body;
    // When absent at the start, the joystick registered with the game state is taken.
    platform::Ref<Joystick> Joystick_script;
    // Only z is used: the share of the course covered is distance / (z - start z).
    platform::Vec3 Finish_position{0, 0, 1000};
    // Steering impulse per second, in newton-seconds.
    float Speed_movement = 0.1f;
    // Forward steering stops once the velocity along the course reaches this.
    float Max_speed_forward = 30;
    // Backward steering stops once the velocity along the course is at or below this.
    float Max_speed_back = 0;
    // Sideways steering stops once the sideways velocity reaches this in the pushed direction.
    float Max_speed_sideways = 20;
    // The body parts that steering pushes; the first one's velocity is tested.
    std::vector<platform::Ref<platform::Rigid_body>> Body_ragdoll_array;
    // The fire trail of a super shot.
    platform::Ref<platform::Particle_effect> Fire_PS;
    // The point that the follow camera tracks.
    platform::Ref<platform::Scene_object> Point_camera;
    // A stall is being confirmed, or the run was lost by one.
    bool No_movement = false;
    float Start_position_z = 0;
    // The joystick is held.
    bool Movement_bool = false;
    // Steering allowed; floor triggers clear it, trampoline triggers set it.
    bool Control_bool = true;
    // The joystick's last direction: (x, 0, y).
    platform::Vec3 Movement_direction;
    // Below this speed along the course the run is winding down: the HUD's stall warning fades
    // in over Slow_warning_fade seconds, after Slow_warning_delay seconds of it.
    float Slow_speed = 5;
    float Slow_warning_delay = 0.25f;
    float Slow_warning_fade = 0.6f;

    void Activity_control(bool _activity) { Control_bool = _activity; }
    // Switches the object of Fire_PS on or off.
    void Activity_PS_fire(bool _activity);

    void on_start() override;
    void update() override;

  private:
    // Listeners of the joystick's events.
    void Direction_movement(platform::Vec2 _direction);
    void Activity_movement(bool _activity);
    // Reports the distance and the share of the course covered.
    void Distance_traveled();
    void Movement();
    // The stall confirmation, reached by a delayed call.
    void Preparation_movement();
    // The figure's world z: the main body's, or the own object's without one.
    float Figure_z() const;
    bool Stalling() const;
    // Fades the HUD's stall warning in while the figure is slow, out when it speeds up or the
    // run has ended.
    void Show_stall_warning();

    float Slow_time = 0;
};

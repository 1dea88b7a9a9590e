#pragma once
// The cannon of a level: an aim indicator swings between -1 and +1 until the player fires; the
// cannon then turns to the aimed yaw in ten frames, plays its shot effects and throws the
// rag-doll figure along its barrel. Each shot moves the global super-shot level (down after a
// super shot, up after a normal one), which sets the super-shot window of later scenes.

#include <cstdint>
#include <vector>

#include "core/singleton.h"
#include "platform/math/vec.h"
#include "platform/scene/ref.h"
#include "platform/time/routine.h"

namespace platform {
class Particle_effect;
class Rigid_body;
}  // namespace platform
class Player_control;

class Cannon : public Singleton<Cannon> {
  public:
    // Indicator units per second of scaled game time.
    float Speed_change_force_indicator = 0.1f;
    // Base launch force, in newtons.
    float Max_force = 200;
    // Half-width of the super-shot window around indicator 0; widened when the cannon starts.
    float Super_Shot_Range = 0.3f;
    // Percent of extra force per power upgrade level.
    float Bonus_power_percent = 5;
    // Yaw in degrees at indicator value +-1.
    float Max_incline = 15;
    // The muzzle blast.
    platform::Ref<platform::Particle_effect> PS_shot;
    // The charging effect of a super shot; its object is switched on and off.
    platform::Ref<platform::Particle_effect> PS_charger;
    // The figure's flight control; its object stays inactive until the launch.
    platform::Ref<Player_control> Player_ragdoll;
    // The figure's body parts that receive the launch force, in order.
    std::vector<platform::Ref<platform::Rigid_body>> Body_ragdoll;
    // Random spread of the turn, in percent of Max_incline.
    float Random_percent_rotation = 20;
    // Random spread of the force, in percent.
    float Random_percent_power = 20;
    // How hard the launch jolts the follow camera, in world units.
    float Launch_kick = 0.6f;
    // Aiming: the indicator swings and a shot is accepted.
    bool Start_bool = true;
    bool Up_indicator = true;
    // The indicator while aiming; the force multiplier (1 or 1.25) from the launch on.
    float Value_indicator = 0;
    // Pitch in degrees, read when the cannon starts.
    float Vertical_rotation = 0;
    // The level's number, copied from the game state when the cannon starts.
    std::int32_t Index_lvl = 0;

    // Takes the one shot of the scene; later calls do nothing.
    void Fire();

    void on_start() override;
    void update() override;

  private:
    // Moves the aim indicator one frame and places the aiming cursor.
    void Change_incline_indicator();
    // Turns to the aimed yaw in ten steps, one a frame, then runs the shot options.
    platform::Routine Final_turn();
    // Starts the effects and the delayed launch of a super or a normal shot.
    void Shot_options();
    // Delayed calls reach these by name.
    void Play_PS();
    void Start_game();
    // True when the indicator lies strictly inside the super-shot window.
    bool Is_super_shot() const;

    // State of the final turn while it runs.
    float step = 0;
    platform::Vec3 start_rotation;
    platform::Vec3 end_rotation;
};

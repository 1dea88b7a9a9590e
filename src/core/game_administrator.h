#pragma once
// The game state of a level scene: the level's money (saved at every change), the run's
// distance and its money, the collision money, the end of the run, and the scene's meeting
// point for the player-control and time-dilation switches.

#include <cstdint>

#include "core/singleton.h"
#include "platform/scene/callback_list.h"
#include "platform/scene/ref.h"

namespace platform {
class Camera;
class Type_registry;
}  // namespace platform
class Joystick;

using Player_control_delegate = void(bool);
using Time_dilation_delegate = void(bool);

class Game_administrator : public Singleton<Game_administrator> {
public:
    // Player-control switch: false when an end canvas is shown, or the scene's value through
    // Player_control_active.
    platform::Callback_list<Player_control_delegate> PCD;
    // Time-dilation listeners, told of every change before the flag changes.
    platform::Callback_list<Time_dilation_delegate> Time_dilation_d;
    // Raised once when a run ends. Class-wide (per thread): it outlives scenes, and listeners
    // whose behaviour is gone are skipped.
    static platform::Event& End_game_event();

protected:
    float Time_dilation_factor = 0.01f;

public:
    bool Time_dilation_bool = false;
    std::int32_t Money = 0;
    // The joystick registered by the scene (a Joystick, kept as its behaviour).
    platform::Ref<platform::Behaviour> Joystick_script;
    bool End_game_bool = false;
    platform::Ref<platform::Camera> Cam;
    // How the run ended (set with End_game_bool); not part of the game's rules.
    bool Win_bool = false;
    // Percentage points that each money upgrade adds to the bonus factor.
    float Percent_bonus_money = 5;
    // The level's number; selects the per-level saved values.
    std::int32_t Index_lvl = 1;
    // Greatest distance of this run, in whole world units along the course.
    std::int32_t Active_distance = 0;
    std::int32_t Bonus_money_distance = 0;
    // Base money of the objects struck in this run, before the bonus.
    std::int32_t Collision_money = 0;

    // Ends the run once: raises End_game_event, pays the distance money, and shows the win
    // (after 2.8 s, with the analytics events) or lose canvas (after 1.2 s) in scaled time.
    void End_game(bool _win);
    // Adds money, shows and saves it; always true.
    bool Money_add(std::int32_t _value);
    // Spends money when there is enough (exactly enough leaves 0); false changes nothing.
    bool Money_subtract(std::int32_t _value);
    // Pays a struck object's base money raised by the bonus while the run goes on (a hit after
    // its end pays nothing, so the tally is what the run earned); always true.
    bool Money_collision_add(std::int32_t _value);
    // The run's current distance; the greatest one counts and sets the distance money.
    void Change_Distance_traveled(std::int32_t _value_distance);
    // Invokes PCD with the value when it holds any callback.
    void Player_control_active(bool _active);
    // Switches time dilation; a request for the current state does nothing.
    void Time_dilation_active(bool _active);

    template <class J>
    void Add_joystick(J* joystick) {
        Joystick_script.reset(joystick);
    }
    void Add_camera(platform::Camera* camera);

    bool Find_out_time_dilation_bool() const { return Time_dilation_bool; }
    float Find_out_Time_dilation_factor() const { return Time_dilation_factor; }
    std::int32_t Find_out_Index_lvl() const { return Index_lvl; }
    std::int32_t Find_out_distance() const { return Active_distance; }
    // The distance and the collision money as the end of the run paid them (the results panel
    // shows these; the figure may fly on); the live values while the run goes on.
    std::int32_t Find_out_paid_distance() const {
        return End_game_bool ? Paid_distance : Active_distance;
    }
    std::int32_t Find_out_paid_collision_money() const {
        return End_game_bool ? Paid_collision_money : Collision_money;
    }
    // What the bonus added to the money credited for the run: each hit's and the distance's
    // rounding included, so distance + collision money + this is what the wallet gained.
    std::int32_t Find_out_paid_bonus() const;
    // Whether the run ended as a win; false while it runs. Headless runs report it.
    bool Find_out_win() const { return Win_bool; }
    // The cannon tells the run that its shot was a super shot (the level's third star).
    void Note_super_shot() { Super_shot_bool = true; }
    bool Find_out_super_shot() const { return Super_shot_bool; }
    std::int32_t Find_out_collision_money() const { return Collision_money; }
    float Find_out_percent_bonus() const { return Percent_bonus_money; }
    // The registered joystick, or null.
    template <class J = Joystick>
    J* Find_out_joystick() const {
        return static_cast<J*>(Joystick_script.get());
    }
    // The registered camera, or null.
    platform::Camera* Find_out_camera() const;

    void on_start() override;

private:
    friend void register_core_types(platform::Type_registry& registry);
    void Delay_End_game_win();
    void Delay_End_game_lose();
    // ceil(F × base) with F from this level's saved money upgrade.
    std::int32_t With_bonus(std::int32_t base) const;
    // Shows the money on the in-game interface and saves it.
    void Show_and_save_money();

    std::int32_t Paid_distance = 0;
    std::int32_t Paid_collision_money = 0;
    // The money credited for hits (each raised by the bonus on its own) and, from the end, for
    // the distance.
    std::int32_t Credited_collision_money = 0;
    std::int32_t Paid_distance_money = 0;
    bool Super_shot_bool = false;
};

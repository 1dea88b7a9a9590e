/*
 * Runs the shot from aiming to launch. While Start_bool is set, update swings Value_indicator
 * between -1 and 1; Fire freezes it, Final_turn swivels the barrel to match, Shot_options plays
 * the effects and Start_game launches the figure. The frozen value decides both the direction and
 * whether the shot is a super shot, so it must stay untouched until Start_game has made that
 * choice.
 */
#include "launch/cannon.h"

#include <algorithm>
#include <string>

#include "core/game_administrator.h"
#include "core/save_storehold.h"
#include "hud/interface_administrator.h"
#include "launch/camera_control.h"
#include "launch/player_control.h"
#include "platform/app/analytics.h"
#include "platform/particles/particle_effect.h"
#include "platform/physics/rigid_body.h"

using platform::Vec3;

void Cannon::on_start() {
    if (Game_administrator* game = Game_administrator::Instance())
        Index_lvl = game->Find_out_Index_lvl();
    if (Interface_administrator* ui = Interface_administrator::Instance())
        ui->Activity_Start_Cannon_interface(true);
    Vertical_rotation = transform().euler_angles().x;
    // Each upgrade level widens the window by 0.04 on top of the scene's value, so level 3 adds
    // 0.12. This has to precede the call that draws the zone, or the zone would be narrower than
    // the real window.
    Super_Shot_Range += 0.04f * static_cast<float>(Save_Storehold::Know_parameter(
                                    Type_parameter_value_int::Super_shot_range_lvl));
    if (Interface_administrator* ui = Interface_administrator::Instance())
        ui->Show_super_shot_window(Super_Shot_Range);
}

void Cannon::update() {
    if (Start_bool) Change_incline_indicator();
}

// Moves by speed times frame time, so the swing does not depend on the frame rate. Overshoot is
// cut to exactly 1 or -1 before the direction flips.
void Cannon::Change_incline_indicator() {
    const float d = Speed_change_force_indicator * frame_time();
    if (Up_indicator) {
        Value_indicator += d;
        if (Value_indicator >= 1) {
            Value_indicator = 1;
            Up_indicator = false;
        }
    } else {
        Value_indicator -= d;
        if (Value_indicator <= -1) {
            Value_indicator = -1;
            Up_indicator = true;
        }
    }
    if (Interface_administrator* ui = Interface_administrator::Instance())
        ui->Change_incline_indicator(Value_indicator);
}

void Cannon::Fire() {
    // Makes a second press harmless: one launch per arming, with no second turn started.
    if (!Start_bool) return;
    Start_bool = false;
    start_routine(Final_turn());
}

platform::Routine Cannon::Final_turn() {
    const float spread = Max_incline * Random_percent_rotation / 100;
    const float r = engine().random().range(-spread, spread);
    step = 0;
    start_rotation = transform().euler_angles();
    // The aim sets the yaw, plus a random error. With Max_incline 30, a 10 percent spread and the
    // indicator at 0.5, the yaw is 15 give or take 3 degrees.
    end_rotation = Vec3{Vertical_rotation, r + Max_incline * Value_indicator, 0};
    // 0.1 added in single precision passes 1 on the tenth step, which lands on end_rotation.
    while (step < 1) {
        step += 0.1f;
        const float t = std::clamp(step, 0.0f, 1.0f);
        transform().set_euler_angles(start_rotation + (end_rotation - start_rotation) * t);
        co_await platform::Wait_seconds{0.001f};
    }
    Shot_options();
}

// Both bounds are strict, so a cursor exactly on the edge counts as a normal shot.
bool Cannon::Is_super_shot() const {
    return -Super_Shot_Range < Value_indicator && Value_indicator < Super_Shot_Range;
}

void Cannon::Shot_options() {
    if (Is_super_shot()) {
        if (PS_charger) PS_charger->object().set_active(true);
        // The charge-up lasts one second before the muzzle effect. Launch follows that effect by
        // 0.15 seconds here, just as in the normal branch.
        invoke("Play_PS", 1.0f, &Cannon::Play_PS);
        invoke("Start_game", 1.15f, &Cannon::Start_game);
        if (Player_ragdoll) Player_ragdoll->Activity_PS_fire(true);
    } else {
        if (PS_shot) PS_shot->play();
        if (PS_charger) PS_charger->object().set_active(false);
        invoke("Start_game", 0.15f, &Cannon::Start_game);
    }
}

void Cannon::Play_PS() {
    if (PS_shot) PS_shot->play();
    if (PS_charger) PS_charger->object().set_active(false);
}

void Cannon::Start_game() {
    const int shots =
        Save_Storehold::Know_parameter(Type_parameter_value_int::Value_shot, Index_lvl);
    platform::analytics().game_started("Lvl " + std::to_string(Index_lvl) + "_ Shot value " +
                                       std::to_string(shots));
    Save_Storehold::Up_shot(Index_lvl);
    if (Camera_control* camera = Camera_control::Instance()) {
        camera->Activity_bool = true;
        camera->Shake(Launch_kick);
    }
    if (Player_ragdoll) Player_ragdoll->object().set_active(true);

    Interface_administrator* ui = Interface_administrator::Instance();
    if (Is_super_shot()) {
        // From here on the value is a force multiplier, no longer an aim: 1.25 for a super shot, 1
        // otherwise. Is_super_shot must not be asked again after this.
        Value_indicator = 1.25f;
        if (ui) ui->Active_Super_shot_effect();
        if (Game_administrator* game = Game_administrator::Instance()) game->Note_super_shot();
        Save_Storehold::Down_range_super_shot();
    } else {
        Value_indicator = 1;
        if (ui) ui->Active_shot_effect();
        Save_Storehold::Up_range_super_shot();
    }

    const int power =
        Save_Storehold::Know_parameter(Type_parameter_value_int::Power_lvl, Index_lvl);
    const float s =
        engine().random().range(-Random_percent_power / 100, Random_percent_power / 100);
    // With a 10 percent bonus per level, power 3, Max_force 1000 and a super shot, the force is
    // 1.3 * 1000 * 1.25 = 1625, then varied by the random share s.
    const float force = ((1 + Bonus_power_percent * static_cast<float>(power) / 100) * Max_force *
                         Value_indicator) *
                        (1 + s);
    const Vec3 push = transform().forward() * force;
    // Every body gets the full push, not a share, so adding bodies to the list adds to the total
    // force.
    for (auto& body : Body_ragdoll)
        if (body) body->add_force(push, platform::Force_mode::force);

    if (ui) ui->Activity_Cannon_interface(false);
}

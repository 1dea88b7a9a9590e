/*
 * Keeps a run's money and distance and carries the run to its end. Hits and distance arrive
 * through separate methods; hits are credited at once, while distance money is only shown until
 * the run ends and is then paid in one sum. Changes to the wallet go through one helper that shows
 * and saves them. The end freezes copies of the tallies, and later readers use those. The
 * interface may be absent, in which case the money is still counted and saved.
 */
#include "core/game_administrator.h"

#include <string>

#include "core/money_bonus.h"
#include "core/save_storehold.h"
#include "hud/interface_administrator.h"
#include "platform/app/analytics.h"
#include "platform/render/camera.h"

platform::Event& Game_administrator::End_game_event() {
    static thread_local platform::Event event;
    return event;
}

void Game_administrator::on_start() {
    // The wallet is loaded for this Index_lvl, so the value set in the scene is replaced.
    Money = Save_Storehold::Know_parameter(Type_parameter_value_int::Money_value, Index_lvl);
    if (Interface_administrator* ui = Interface_administrator::Instance())
        ui->Money(static_cast<float>(Money));
    platform::analytics().game_started("Start Lvl " + std::to_string(Index_lvl));
}

std::int32_t Game_administrator::With_bonus(std::int32_t base) const {
    const std::int32_t money_lvl =
        Save_Storehold::Know_parameter(Type_parameter_value_int::Money_lvl, Index_lvl);
    return Money_with_bonus(Money_bonus_factor(Percent_bonus_money, money_lvl), base);
}

void Game_administrator::Show_and_save_money() {
    if (Interface_administrator* ui = Interface_administrator::Instance())
        ui->Money(static_cast<float>(Money));
    Save_Storehold::Save_parameter(Type_parameter_value_int::Money_value, Index_lvl, Money);
}

bool Game_administrator::Money_add(std::int32_t _value) {
    Money += _value;
    Show_and_save_money();
    return true;
}

bool Game_administrator::Money_subtract(std::int32_t _value) {
    // With 50 in the wallet, a price of 50 leaves 0 and a price of 51 is refused with nothing
    // shown or saved.
    if (Money < _value) return false;
    Money -= _value;
    Show_and_save_money();
    return true;
}

bool Game_administrator::Money_collision_add(std::int32_t _value) {
    if (End_game_bool) return true;
    Collision_money += _value;
    const std::int32_t credited = With_bonus(_value);
    // The credited sum is kept beside the base sum because the bonus is rounded for each hit; it
    // could not be worked out exactly from the total afterwards.
    Credited_collision_money += credited;
    Money += credited;
    Show_and_save_money();
    return true;
}

void Game_administrator::Change_Distance_traveled(std::int32_t _value_distance) {
    // A shorter distance leaves the maximum alone, so falling back costs nothing: 80 and then 60
    // keeps 80.
    if (_value_distance > Active_distance) Active_distance = _value_distance;
    Bonus_money_distance = With_bonus(Active_distance);
    // Once the run has ended the HUD keeps what was paid, the figure may fly on.
    if (Interface_administrator* ui = Interface_administrator::Instance()) {
        ui->Bonus_distance_money(End_game_bool ? Paid_distance_money : Bonus_money_distance);
        ui->Change_Distance_traveled(End_game_bool ? Paid_distance : Active_distance);
    }
}

std::int32_t Game_administrator::Find_out_paid_bonus() const {
    // Example: hits worth 10 credited as 12, and distance 100 worth 115, give 12 - 10 + 115 - 100
    // = 17.
    if (!End_game_bool)
        return Credited_collision_money - Collision_money + Bonus_money_distance -
               Active_distance;
    return Credited_collision_money - Paid_collision_money + Paid_distance_money - Paid_distance;
}

void Game_administrator::End_game(bool _win) {
    if (End_game_bool) return;
    // Set before the listeners run, so a listener that calls End_game again returns at once. The
    // copies below are also taken first, so listeners already read the final figures.
    End_game_bool = true;
    Win_bool = _win;
    Paid_distance = Active_distance;
    Paid_collision_money = Collision_money;
    Paid_distance_money = Bonus_money_distance;
    End_game_event().invoke();
    Money_add(Paid_distance_money);
    if (!_win) {
        invoke("Delay_End_game_lose", 1.2f, &Game_administrator::Delay_End_game_lose);
        return;
    }
    invoke("Delay_End_game_win", 2.8f, &Game_administrator::Delay_End_game_win);
    if (Interface_administrator* ui = Interface_administrator::Instance())
        ui->Active_finish_effect();
    const std::string finished = "Finished Lvl " + std::to_string(Index_lvl);
    platform::analytics().game_started("p " + finished);
    platform::analytics().game_finished(true, static_cast<float>(Index_lvl) + 0.1f, finished);
}

void Game_administrator::Player_control_active(bool _active) {
    if (!PCD.empty()) PCD.invoke(_active);
}

void Game_administrator::Time_dilation_active(bool _active) {
    // Repeated requests stop here, so listeners hear only real changes.
    if (_active == Time_dilation_bool) return;
    if (!Time_dilation_d.empty()) Time_dilation_d.invoke(_active);
    Time_dilation_bool = _active;
}

void Game_administrator::Add_camera(platform::Camera* camera) {
    Cam.reset(camera);
}

platform::Camera* Game_administrator::Find_out_camera() const {
    return Cam.get();
}

void Game_administrator::Delay_End_game_win() {
    if (Interface_administrator* ui = Interface_administrator::Instance()) ui->Game_win();
}

void Game_administrator::Delay_End_game_lose() {
    if (Interface_administrator* ui = Interface_administrator::Instance()) ui->Game_lose();
}

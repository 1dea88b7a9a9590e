/*
 * Turns calls from the game into changes of texts, images and canvases on the level's display.
 * Most calls write straight through to a referenced object and skip it when the reference is
 * empty, so a scene may leave parts out. Money is the exception: it runs as a routine that moves
 * Active_money toward its target over several steps. The end canvases and the game menu share the
 * screen, so the menu remembers which panels it hid, and End_bool lets a single end canvas
 * through.
 */
#include "hud/interface_administrator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/game_administrator.h"
#include "hud/end_game_ui.h"
#include "hud/ui_coin.h"
#include "platform/animation/animator.h"
#include "platform/input/cursor.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace {

// Float to int by truncation toward zero, held inside the int32 range.
std::int32_t truncate_to_int(float value) {
    // A NaN passes through std::clamp unchanged, and converting it to an integer is undefined, so
    // it becomes 0 first.
    if (std::isnan(value)) return 0;
    constexpr float lo = static_cast<float>(std::numeric_limits<std::int32_t>::min());
    // Casting the int32 maximum to float would round up to 2^31, which no longer fits the result
    // type.
    constexpr float hi = 2147483520.0f;  // the largest float below 2^31
    // The fraction is dropped, not rounded: 96.7 gives 96 and -2.5 gives -2.
    return static_cast<std::int32_t>(std::clamp(value, lo, hi));
}

}  // namespace

void Interface_administrator::on_start() {
    // A camera set in the scene wins; the game state's camera is only a fallback.
    if (!Cam)
        if (Game_administrator* game = Game_administrator::Instance())
            Cam.reset(game->Find_out_camera());
}

void Interface_administrator::Money(float value) {
    const std::int32_t target = truncate_to_int(value);
    // Two counts running together would both move Active_money, perhaps in opposite directions, so
    // the old one ends first. The new one goes on from the value reached so far.
    if (Money_coroutine) stop_routine(Money_coroutine);
    Money_coroutine = start_routine(Money_count(target));
}

// Covers the gap in about fifty steps whatever its size. From 0 to 130 the step is ceil(2.6) = 3;
// the 44th step reaches 132, which is trimmed to 130 before it is shown.
platform::Routine Interface_administrator::Money_count(std::int32_t target) {
    const float difference = static_cast<float>(target) - static_cast<float>(Active_money);
    std::int32_t step = static_cast<std::int32_t>(std::ceil(difference / 50.0f));
    // Rounding up turns a small drop into no step at all: a difference of -30 gives ceil(-0.6) =
    // 0, and the downward loop would never end. It then counts down by one.
    if (step == 0) step = -1;
    if (Active_money == target) co_return;
    if (Active_money < target) {
        while (Active_money < target) {
            Active_money += step;
            co_await platform::Wait_seconds{0.0001f};
            if (Active_money > target) Active_money = target;
            Show_money();
        }
    } else {
        while (Active_money > target) {
            Active_money += step;
            co_await platform::Wait_seconds{0.0001f};
            if (Active_money < target) Active_money = target;
            Show_money();
        }
    }
}

void Interface_administrator::Show_money() {
    const std::string shown = std::to_string(Active_money);
    for (auto& text : Value_money_array_text)
        if (text) text->text = shown;
}

void Interface_administrator::Change_Distance_traveled(std::int32_t value_distance) {
    const std::string shown = std::to_string(value_distance) + "m";
    for (auto& text : Value_distance_text)
        if (text) text->text = shown;
}

void Interface_administrator::Bonus_distance_money(std::int32_t value) {
    if (Bonus_distance_money_text) Bonus_distance_money_text->text = std::to_string(value);
}

void Interface_administrator::Change_incline_indicator(float value) {
    if (!Cursor_indicator_image || !Left_point_indicator || !Right_point_indicator) return;
    // Maps +1 to 0 (left marker) and -1 to 1 (right marker); a value of 0.5 gives 0.25, a quarter
    // of the way from the left. The clamp keeps the cursor on the track for values outside that
    // range.
    const float t = std::clamp(0.5f - 0.5f * value, 0.0f, 1.0f);
    const platform::Vec3 left = Left_point_indicator->transform().position();
    const platform::Vec3 right = Right_point_indicator->transform().position();
    Cursor_indicator_image->transform().set_position(
        {left.x + t * (right.x - left.x), left.y + t * (right.y - left.y), 0});
}

void Interface_administrator::Show_super_shot_window(float range) {
    if (!Super_shot_window_rect) return;
    // The track's left end is value +1 and its right end −1, so value v sits at 0.5 − v/2 of it.
    const float half = std::min(range, 1.0f) * 0.5f;
    Super_shot_window_rect->object().set_active(range > 0);
    const platform::Vec2 low = Super_shot_window_rect->anchor_min();
    const platform::Vec2 high = Super_shot_window_rect->anchor_max();
    // A range of 0.2 gives half = 0.1 and anchors from 0.4 to 0.6 of the track. The width must
    // come from the anchors alone, so the horizontal size delta and offset are zeroed below, while
    // the vertical values are kept.
    Super_shot_window_rect->set_anchors({0.5f - half, low.y}, {0.5f + half, high.y});
    Super_shot_window_rect->set_size_delta({0, Super_shot_window_rect->size_delta().y});
    Super_shot_window_rect->set_anchored_position(
        {0, Super_shot_window_rect->anchored_position().y});
}

// Shows one banner picked at random. An index past the end of the list, or an empty slot, shows
// nothing, so a short list leaves some shots without a banner.
void Interface_administrator::Activate_banner(
    std::vector<platform::Ref<platform::Scene_object>>& banners, int last_index) {
    const int index = engine().random().range_int(0, last_index);
    if (index < static_cast<int>(banners.size()) && banners[static_cast<size_t>(index)])
        banners[static_cast<size_t>(index)]->set_active(true);
}

void Interface_administrator::Active_shot_effect() {
    Activate_banner(Shot_effect, 3);
}

void Interface_administrator::Active_Super_shot_effect() {
    Activate_banner(Super_Shot_effect, 2);
}

void Interface_administrator::Active_finish_effect() {
    if (Finish_banner) Finish_banner->set_active(true);
}

void Interface_administrator::Stall_warning(float strength) {
    if (!Stall_warning_text) return;
    // Read once, because the line that sets the alpha overwrites it; reading it again on each call
    // would fade an already faded value. With an own alpha of 0.8, strength 0.5 always gives 0.4.
    if (Stall_warning_alpha < 0) Stall_warning_alpha = Stall_warning_text->color.a;
    Stall_warning_text->object().set_active(strength > 0);
    Stall_warning_text->color.a = Stall_warning_alpha * std::clamp(strength, 0.0f, 1.0f);
}

// The label is placed at the projected screen point, under this object's transform. It is not
// tracked here afterwards, since UI_coin removes itself when its lifetime ends.
void Interface_administrator::Spawn_coin(platform::Vec3 position, std::int32_t value) {
    if (No_spawn_money_UI_bool) return;
    const platform::Vec3 screen = platform::world_to_screen_point(Cam.get(), position);
    platform::Scene_object* copy =
        engine().instantiate(Add_coin_prefab, screen, platform::Quat::identity(), &transform());
    if (!copy) return;
    if (UI_coin* coin = copy->get_component_in_children<UI_coin>(true)) coin->Update_value(value);
}

void Interface_administrator::Health_info(float value) {
    if (Health_image) Health_image->set_fill_amount(value);
}

void Interface_administrator::Damage_anim_effect() {
    if (Damage_anim) Damage_anim->play("Damage");
}

void Interface_administrator::Game_menu_active(bool active) {
    Game_menu_bool = active;
    if (Game_menu_canvas) Game_menu_canvas->set_active(active);
    // The end panels would show and take taps through the menu's backdrop; they step aside
    // while it is open.
    if (active) {
        std::vector<platform::Scene_object*> panels{Canvas_game_wins.get(), Canvas_game_lose.get()};
        if (End_game_UI* end = End_game_UI::Instance()) panels.push_back(end->Results_panel.get());
        for (platform::Scene_object* panel : panels)
            if (panel && panel->active_self()) {
                // Only panels that were showing are hidden and noted, so closing the menu cannot
                // reveal an end panel that had not appeared yet. A second call with true finds
                // them inactive and does not note them twice.
                panel->set_active(false);
                Hidden_under_menu.emplace_back(panel);
            }
    } else {
        for (auto& panel : Hidden_under_menu)
            if (panel) panel->set_active(true);
        Hidden_under_menu.clear();
    }
}

// Shared by win and lose. The latch is set even when the canvas reference is empty, so a later
// call for the other outcome still does nothing.
void Interface_administrator::End_canvas(platform::Scene_object* canvas) {
    if (End_bool) return;
    if (canvas) canvas->set_active(true);
    if (Game_administrator* game = Game_administrator::Instance(); game && !game->PCD.empty())
        game->PCD.invoke(false);
    platform::set_cursor_lock_mode(platform::Cursor_lock_mode::none);
    End_bool = true;
    if (End_game_UI* end = End_game_UI::Instance()) end->End_canvas_shown();
}

void Interface_administrator::Game_win() {
    End_canvas(Canvas_game_wins.get());
}

void Interface_administrator::Game_lose() {
    End_canvas(Canvas_game_lose.get());
}

// Switching this on hides the joystick, but switching it off does not bring it back;
// Activity_Cannon_interface(false) does that.
void Interface_administrator::Activity_Start_Cannon_interface(bool activity) {
    if (Start_Cannon_interface) Start_Cannon_interface->set_active(activity);
    if (activity && Joystick_interface) Joystick_interface->set_active(false);
}

void Interface_administrator::Activity_Cannon_interface(bool activity) {
    if (Cannon_interface) Cannon_interface->set_active(activity);
    // The aim gone, the figure flies: now the joystick steers it.
    if (!activity && Joystick_interface) Joystick_interface->set_active(true);
}

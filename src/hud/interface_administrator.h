#pragma once
// The heads-up display of a level scene: the counted money, the distance and its money, the
// cannon's aiming cursor and shot banners, floating coin labels, the health bar, the game menu
// canvas and the win and lose canvases. It holds no rules; the game state tells it what to show.

#include <cstdint>
#include <vector>

#include "core/singleton.h"
#include "platform/math/vec.h"
#include "platform/scene/ref.h"
#include "platform/scene/template_ref.h"
#include "platform/time/routine.h"

namespace platform {
class Animator;
class Camera;
class Rect_transform;
class Ui_image;
class Ui_text;
}  // namespace platform

class Interface_administrator : public Singleton<Interface_administrator> {
public:
    // Projects world positions to the screen for coin labels; the game state's camera when absent
    // at the start.
    platform::Ref<platform::Camera> Cam;
    platform::Ref<platform::Ui_image> Health_image;
    // Plays its state "Damage" when the player is hurt.
    platform::Ref<platform::Animator> Damage_anim;
    platform::Ref<platform::Scene_object> Game_menu_canvas;
    platform::Ref<platform::Scene_object> Start_Cannon_interface;
    platform::Ref<platform::Scene_object> Cannon_interface;
    // The on-screen joystick: hidden while the cannon aims, shown once the figure flies.
    platform::Ref<platform::Scene_object> Joystick_interface;
    std::vector<platform::Ref<platform::Ui_text>> Value_distance_text;
    std::vector<platform::Ref<platform::Ui_text>> Value_money_array_text;
    // The coin label template (carries a UI_coin).
    platform::Template_ref Add_coin_prefab;
    bool Game_menu_bool = false;
    platform::Ref<platform::Ui_image> Cursor_indicator_image;
    // Ends of the cursor's track: indicator value +1 and −1.
    platform::Ref<platform::Scene_object> Left_point_indicator;
    platform::Ref<platform::Scene_object> Right_point_indicator;
    // The green zone on the cursor's track, spanning the cannon's super-shot window.
    platform::Ref<platform::Rect_transform> Super_shot_window_rect;
    // Normal-shot banners (one of the first four is shown) and super-shot banners (first three).
    std::vector<platform::Ref<platform::Scene_object>> Shot_effect;
    std::vector<platform::Ref<platform::Scene_object>> Super_Shot_effect;
    // Shown when the figure crosses the finish; may be absent.
    platform::Ref<platform::Scene_object> Finish_banner;
    // Says that the slowing figure's run is ending; may be absent.
    platform::Ref<platform::Ui_text> Stall_warning_text;
    platform::Ref<platform::Ui_text> Bonus_distance_money_text;
    platform::Ref<platform::Scene_object> Canvas_game_wins;
    platform::Ref<platform::Scene_object> Canvas_game_lose;
    bool No_spawn_money_UI_bool = false;
    // The money value shown now.
    std::int32_t Active_money = 0;
    platform::Routine_handle Money_coroutine;
    // Latch: an end canvas has been shown.
    bool End_bool = false;
    // The end panels hidden while the game menu is shown over them, shown again when it closes.
    std::vector<platform::Ref<platform::Scene_object>> Hidden_under_menu;

    // Counts the shown money toward the value (truncated to a whole number), one step a frame.
    void Money(float value);
    // Every distance text shows the value followed by "m".
    void Change_Distance_traveled(std::int32_t value_distance);
    void Bonus_distance_money(std::int32_t value);
    // Places the aiming cursor between the markers: +1 on the left one, −1 on the right one.
    void Change_incline_indicator(float value);
    // Spans the green zone over the indicator values −range..+range of the cursor's track (the
    // whole track from 1 on, hidden at 0 or below), so a cursor drawn inside it is a super shot.
    void Show_super_shot_window(float range);
    void Active_shot_effect();
    void Active_Super_shot_effect();
    void Active_finish_effect();
    // The stall warning at `strength` (0 hides it, 1 is its full colour).
    void Stall_warning(float strength);
    // A coin label showing "+value" over a world position; nothing when labels are suppressed.
    void Spawn_coin(platform::Vec3 position, std::int32_t value);
    // Health bar fill, 0 to 1.
    void Health_info(float value);
    void Damage_anim_effect();
    void Game_menu_active(bool active);
    // Shows the win (lose) canvas once, turns player control off and frees the cursor; whichever
    // of the two comes first holds for the rest of the scene.
    void Game_win();
    void Game_lose();
    void Activity_Start_Cannon_interface(bool activity);
    void Activity_Cannon_interface(bool activity);

    void on_start() override;

private:
    // The stall warning's own alpha, read at its first use.
    float Stall_warning_alpha = -1;
    platform::Routine Money_count(std::int32_t target);
    void Show_money();
    void End_canvas(platform::Scene_object* canvas);
    void Activate_banner(std::vector<platform::Ref<platform::Scene_object>>& banners,
                         int last_index);
};

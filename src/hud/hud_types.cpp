/*
 * Ties text names to the members of the interface's behaviours, so that scene data can name a
 * type, set its fields and bind its methods. One function does it all: a call to add opens a
 * type's entry, and the field and method calls chained to it each pair a name with a member
 * pointer. The names are plain strings, separate from the C++ identifiers, so changing one here
 * breaks scene data that still uses the old one, while a member can be renamed in code with its
 * string kept.
 */
#include "hud/hud_types.h"

#include "hud/banner_fade.h"
#include "hud/course_progress.h"
#include "hud/end_game_ui.h"
#include "hud/first_run_hint.h"
#include "hud/interface_administrator.h"
#include "hud/lifetime_object.h"
#include "hud/run_record_panel.h"
#include "hud/show_state_child.h"
#include "hud/ui_coin.h"
#include "platform/animation/animator.h"
#include "platform/render/camera.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

// Lifetime_object names this function as a friend because its Destroy_obj is private, and the
// entries below take that method's address. Moving those entries into another function, or
// changing this signature, stops them compiling until the friend declaration follows.
void register_hud_types(platform::Type_registry& registry) {
    registry.add<First_run_hint>("First_run_hint")
        .field("Key", &First_run_hint::Key)
        .field("Hint", &First_run_hint::Hint)
        .field("Watch_array", &First_run_hint::Watch_array)
        .field("Show_time", &First_run_hint::Show_time);

    // No method is bound, since the panel finds its own moment to appear in update. Its private
    // Shown_bool is left out too, so each loaded panel starts as not yet shown.
    registry.add<Run_record_panel>("Run_record_panel")
        .field("Star_array", &Run_record_panel::Star_array)
        .field("New_best", &Run_record_panel::New_best)
        .field("Best", &Run_record_panel::Best)
        .field("Best_text", &Run_record_panel::Best_text)
        .field("Shown_array", &Run_record_panel::Shown_array);

    using I = Interface_administrator;
    // Holds what scenes fill in or bind. The coroutine handle, the list of panels hidden under the
    // menu and the stall warning's stored alpha are working state and stay out. Stall_warning,
    // Spawn_coin, Show_super_shot_window and Active_finish_effect have no entry either, so they
    // are reached from C++ and not by name.
    registry.add<I>("Interface_administrator")
        .field("Cam", &I::Cam)
        .field("Health_image", &I::Health_image)
        .field("Damage_anim", &I::Damage_anim)
        .field("Game_menu_canvas", &I::Game_menu_canvas)
        .field("Start_Cannon_interface", &I::Start_Cannon_interface)
        .field("Cannon_interface", &I::Cannon_interface)
        .field("Joystick_interface", &I::Joystick_interface)
        .field("Value_distance_text", &I::Value_distance_text)
        .field("Value_money_array_text", &I::Value_money_array_text)
        .field("Add_coin_prefab", &I::Add_coin_prefab)
        .field("Game_menu_bool", &I::Game_menu_bool)
        .field("Cursor_indicator_image", &I::Cursor_indicator_image)
        .field("Super_shot_window_rect", &I::Super_shot_window_rect)
        .field("Finish_banner", &I::Finish_banner)
        .field("Stall_warning_text", &I::Stall_warning_text)
        .field("Left_point_indicator", &I::Left_point_indicator)
        .field("Right_point_indicator", &I::Right_point_indicator)
        .field("Shot_effect", &I::Shot_effect)
        .field("Super_Shot_effect", &I::Super_Shot_effect)
        .field("Bonus_distance_money_text", &I::Bonus_distance_money_text)
        .field("Canvas_game_wins", &I::Canvas_game_wins)
        .field("Canvas_game_lose", &I::Canvas_game_lose)
        .field("No_spawn_money_UI_bool", &I::No_spawn_money_UI_bool)
        .field("Active_money", &I::Active_money)
        .field("End_bool", &I::End_bool)
        .method("Money", &I::Money)
        .method("Change_Distance_traveled", &I::Change_Distance_traveled)
        .method("Bonus_distance_money", &I::Bonus_distance_money)
        .method("Change_incline_indicator", &I::Change_incline_indicator)
        .method("Active_shot_effect", &I::Active_shot_effect)
        .method("Active_Super_shot_effect", &I::Active_Super_shot_effect)
        .method("Health_info", &I::Health_info)
        .method("Damage_anim_effect", &I::Damage_anim_effect)
        .method("Game_menu_active", &I::Game_menu_active)
        .method("Game_win", &I::Game_win)
        .method("Game_lose", &I::Game_lose)
        .method("Activity_Start_Cannon_interface", &I::Activity_Start_Cannon_interface)
        .method("Activity_Cannon_interface", &I::Activity_Cannon_interface);

    // Goes to a separate table because it derives from State_behaviour: it belongs to a state of
    // an animation controller, not to a scene object as the other types here do.
    platform::State_behaviour_types::instance().add<Show_state_child>("Show_state_child");
    registry.add<Course_progress>("Course_progress")
        .field("Fill_image", &Course_progress::Fill_image);
    registry.add<Banner_fade>("Banner_fade")
        .field("Show_time", &Banner_fade::Show_time)
        .field("Fade_time", &Banner_fade::Fade_time);

    registry.add<Lifetime_object>("Lifetime_object")
        .field("Time_destroy", &Lifetime_object::Time_destroy)
        .method("Destroy_obj", &Lifetime_object::Destroy_obj);

    // Time_destroy and Destroy_obj come from the base class and are listed again in this entry,
    // with pointers to the Lifetime_object members. A field added to Lifetime_object's entry
    // therefore needs a line here as well if coin labels are to set it by name.
    registry.add<UI_coin>("UI_coin")
        .field("Time_destroy", &Lifetime_object::Time_destroy)
        .field("Value_text", &UI_coin::Value_text)
        .method("Destroy_obj", &Lifetime_object::Destroy_obj)
        .method("Update_value", &UI_coin::Update_value);

    using E = End_game_UI;
    // Names differ by case alone in four pairs: Distance_money is a field and Distance_Money a
    // method, and likewise for Collision, Bonus and Total. Keep the capitals exact when editing
    // either list.
    registry.add<E>("End_game_UI")
        .field("Distance_money_text", &E::Distance_money_text)
        .field("Distance_money", &E::Distance_money)
        .field("Collision_money_text", &E::Collision_money_text)
        .field("Collision_money", &E::Collision_money)
        .field("Bonus_money_text", &E::Bonus_money_text)
        .field("Bonus_money", &E::Bonus_money)
        .field("Total_money_text", &E::Total_money_text)
        .field("Total_money", &E::Total_money)
        .field("Distance_covered_image", &E::Distance_covered_image)
        .field("Distance_value", &E::Distance_value)
        .field("Win_text", &E::Win_text)
        .field("Results_panel", &E::Results_panel)
        .field("Tally_after_end_canvas_bool", &E::Tally_after_end_canvas_bool)
        .field("Heading_lead_time", &E::Heading_lead_time)
        .method("Change_Distance_covered", &E::Change_Distance_covered)
        .method("Distance_Money", &E::Distance_Money)
        .method("Collision_Money", &E::Collision_Money)
        .method("Bonus_Money", &E::Bonus_Money)
        .method("Total_Money", &E::Total_Money);
}

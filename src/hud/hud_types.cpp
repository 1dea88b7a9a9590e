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

void register_hud_types(platform::Type_registry& registry) {
    registry.add<First_run_hint>("First_run_hint")
        .about("A hint shown once in the player's life, the first time a watched object is active")
        .field("Key", &First_run_hint::Key,
               "the store key that says the hint was shown (\"Hint_fire\", ...); empty shows it "
               "every time")
        .field("Hint", &First_run_hint::Hint, "the hint's object, shown and hidden")
        .field("Watch_array", &First_run_hint::Watch_array,
               "the hint shows when any of these is active in the hierarchy")
        .field("Show_time", &First_run_hint::Show_time, "seconds of unscaled time the hint stays");

    registry.add<Run_record_panel>("Run_record_panel")
        .about(
            "The record strip of the end panel: the level's stars, \"New best!\" and the best "
            "total")
        .field("Star_array", &Run_record_panel::Star_array,
               "one text per star, in order (win, total mark, super-shot win); lit ones take "
               "Lit_color")
        .field("New_best", &Run_record_panel::New_best,
               "shown when the run beat a best of an earlier run (not on the level's first run)")
        .field("Best", &Run_record_panel::Best,
               "holds the best's label and value; shown with the stars")
        .field("Best_text", &Run_record_panel::Best_text, "the best total after this run")
        .field("Shown_array", &Run_record_panel::Shown_array,
               "the strip's objects shown when the tally is done (the stars' row, say)");

    using I = Interface_administrator;
    registry.add<I>("Interface_administrator")
        .about("The heads-up display of a level scene")
        .field("Cam", &I::Cam,
               "projects world positions to the screen for coin labels; if absent when the "
               "behaviour starts, the game state's camera is taken")
        .field("Health_image", &I::Health_image,
               "health bar; its fill amount is the player's health fraction")
        .field("Damage_anim", &I::Damage_anim, "plays its state \"Damage\" when the player is hurt")
        .field("Game_menu_canvas", &I::Game_menu_canvas, "the in-game menu canvas")
        .field("Start_Cannon_interface", &I::Start_Cannon_interface,
               "interface group shown when the cannon starts")
        .field("Cannon_interface", &I::Cannon_interface,
               "aiming interface; hidden when the shot is fired")
        .field("Joystick_interface", &I::Joystick_interface,
               "the on-screen joystick: hidden while the cannon aims, shown once the figure flies")
        .field("Value_distance_text", &I::Value_distance_text,
               "each shows the distance as the number followed by \"m\"")
        .field("Value_money_array_text", &I::Value_money_array_text, "each shows the counted money")
        .field("Add_coin_prefab", &I::Add_coin_prefab, "the coin label; carries a UI_coin")
        .field("Game_menu_bool", &I::Game_menu_bool, "true while the game menu canvas is shown")
        .field("Cursor_indicator_image", &I::Cursor_indicator_image,
               "the aiming cursor, moved between the two markers")
        .field("Super_shot_window_rect", &I::Super_shot_window_rect,
               "the green zone on the cursor's track, spanning the cannon's super-shot window")
        .field("Finish_banner", &I::Finish_banner,
               "shown when the figure crosses the finish; may be absent")
        .field("Stall_warning_text", &I::Stall_warning_text,
               "says that the slowing figure's run is ending; may be absent")
        .field("Left_point_indicator", &I::Left_point_indicator,
               "one end of the cursor's track (indicator value +1)")
        .field("Right_point_indicator", &I::Right_point_indicator,
               "other end of the track (indicator value −1)")
        .field("Shot_effect", &I::Shot_effect,
               "banners for a normal shot; one of the first four is shown")
        .field("Super_Shot_effect", &I::Super_Shot_effect,
               "banners for a super shot; one of the first three is shown")
        .field("Bonus_distance_money_text", &I::Bonus_distance_money_text,
               "the distance money earned so far")
        .field("Canvas_game_wins", &I::Canvas_game_wins, "canvas shown when a run is won")
        .field("Canvas_game_lose", &I::Canvas_game_lose, "canvas shown when a run is lost")
        .field("No_spawn_money_UI_bool", &I::No_spawn_money_UI_bool,
               "when true, no coin labels are created")
        .field("Active_money", &I::Active_money,
               "the money value currently shown; 0 when the scene starts")
        .field("End_bool", &I::End_bool, "latch: a win or lose canvas has been shown")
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

    platform::State_behaviour_types::instance().add<Show_state_child>("Show_state_child");
    registry.add<Course_progress>("Course_progress")
        .about("The course-progress bar of the in-game interface")
        .field("Fill_image", &Course_progress::Fill_image,
               "the bar's fill; its fill amount is the share of the course flown, 0 to 1");
    registry.add<Banner_fade>("Banner_fade")
        .about("A shot banner that comes and goes")
        .field("Show_time", &Banner_fade::Show_time,
               "seconds of scaled game time the banner stays at full strength")
        .field("Fade_time", &Banner_fade::Fade_time,
               "seconds of scaled game time of the fade that follows");

    registry.add<Lifetime_object>("Lifetime_object")
        .about("Removes its scene object a fixed time after it is enabled")
        .field("Time_destroy", &Lifetime_object::Time_destroy,
               "lifetime of an armed bullet, in scaled game time")
        .method("Destroy_obj", &Lifetime_object::Destroy_obj);

    registry.add<UI_coin>("UI_coin")
        .about("The floating coin label")
        .field("Time_destroy", &Lifetime_object::Time_destroy,
               "lifetime of an armed bullet, in scaled game time")
        .field("Value_text", &UI_coin::Value_text, "the text that shows the coin's amount")
        .method("Destroy_obj", &Lifetime_object::Destroy_obj)
        .method("Update_value", &UI_coin::Update_value);

    using E = End_game_UI;
    registry.add<E>("End_game_UI")
        .about("The end-of-run panel")
        .field("Distance_money_text", &E::Distance_money_text, "distance money")
        .field("Distance_money", &E::Distance_money, "distance money of the run")
        .field("Collision_money_text", &E::Collision_money_text, "collision money")
        .field("Collision_money", &E::Collision_money, "collision money of the run")
        .field("Bonus_money_text", &E::Bonus_money_text, "bonus")
        .field("Bonus_money", &E::Bonus_money, "bonus of the run; 0 when the panel is created")
        .field("Total_money_text", &E::Total_money_text, "total")
        .field("Total_money", &E::Total_money, "total of the run")
        .field("Distance_covered_image", &E::Distance_covered_image,
               "the distance bar; its horizontal scale is the fill")
        .field("Distance_value", &E::Distance_value,
               "share of the course covered (1 = the whole way to the finish), kept up to date by "
               "the flight control")
        .field("Win_text", &E::Win_text, "the heading")
        .field("Results_panel", &E::Results_panel,
               "shown when the tally starts, so that the count is seen on a loss as on a win; may "
               "be absent")
        .field("Tally_after_end_canvas_bool", &E::Tally_after_end_canvas_bool,
               "wait for the end canvas (and the figure's landing) before the tally starts")
        .field("Heading_lead_time", &E::Heading_lead_time,
               "seconds between the end canvas's heading and the tally")
        .method("Change_Distance_covered", &E::Change_Distance_covered)
        .method("Distance_Money", &E::Distance_Money)
        .method("Collision_Money", &E::Collision_Money)
        .method("Bonus_Money", &E::Bonus_Money)
        .method("Total_Money", &E::Total_Money);
}

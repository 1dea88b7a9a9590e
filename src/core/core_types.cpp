#include "core/core_types.h"

#include <string>
#include <utility>
#include <vector>

#include "core/figure_look_wearer.h"
#include "core/game_administrator.h"
#include "core/level_record.h"
#include "core/save_behaviours.h"
#include "core/save_storehold.h"
#include "core/upgrade_button.h"
#include "platform/render/camera.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace {

template <class Table>
std::vector<std::pair<std::string, int>> enum_values(const Table& table) {
    std::vector<std::pair<std::string, int>> out;
    for (const auto& [value, name] : table)
        out.emplace_back(std::string(name), static_cast<int>(value));
    return out;
}

}  // namespace

void register_core_types(platform::Type_registry& registry) {
    registry.add_enum<Type_parameter_value_float>(enum_values(Type_parameter_value_float_names),
                                                  "Type_parameter_value_float");
    registry.add_enum<Type_parameter_value_int>(enum_values(Type_parameter_value_int_names),
                                                "Type_parameter_value_int");
    registry.add_enum<Type_parameter_bool>(enum_values(Type_parameter_bool_names),
                                           "Type_parameter_bool");

    registry.add<Game_administrator>("Game_administrator")
        .about("The game state of a level scene")
        .field("Time_dilation_factor", &Game_administrator::Time_dilation_factor,
               "the slow-motion factor handed to time-dilation listeners")
        .field("Time_dilation_bool", &Game_administrator::Time_dilation_bool, "time dilation is on")
        .field("Money", &Game_administrator::Money,
               "the level's money; loaded when the behaviour starts")
        .field("Joystick_script", &Game_administrator::Joystick_script,
               "the joystick registered by the scene")
        .field("End_game_bool", &Game_administrator::End_game_bool, "latch: the run has ended")
        .field("Cam", &Game_administrator::Cam, "the camera registered by the follow camera")
        .field("Percent_bonus_money", &Game_administrator::Percent_bonus_money,
               "percentage points that each money upgrade adds to the money bonus factor")
        .field("Index_lvl", &Game_administrator::Index_lvl,
               "the level's number; set per level scene; selects the per-level saved values")
        .field("Active_distance", &Game_administrator::Active_distance,
               "greatest distance reached in this run, in whole world units along the course axis")
        .field("Bonus_money_distance", &Game_administrator::Bonus_money_distance,
               "distance money of this run")
        .field("Collision_money", &Game_administrator::Collision_money,
               "base money of the objects struck in this run, before the bonus")
        .method("End_game", &Game_administrator::End_game)
        .method("Money_add", &Game_administrator::Money_add)
        .method("Money_subtract", &Game_administrator::Money_subtract)
        .method("Money_collision_add", &Game_administrator::Money_collision_add)
        .method("Change_Distance_traveled", &Game_administrator::Change_Distance_traveled)
        .method("Player_control_active", &Game_administrator::Player_control_active)
        .method("Time_dilation_active", &Game_administrator::Time_dilation_active);

    registry.add<Figure_look_wearer>("Figure_look_wearer")
        .about("Dresses the figure in the worn look when it starts");

    registry.add<Level_record>("Level_record")
        .about(
            "Keeps the player's record of a level: the win, the best distance and total, and the "
            "stars earned")
        .field("Star_total_mark", &Level_record::Star_total_mark,
               "the second star: a run whose total (distance and collision money with the bonus) "
               "reaches this, set per level");

    registry.add<Upgrade_button>("Upgrade_button")
        .about("An upgrade button of a level's interface")
        .field("Lvl_text", &Upgrade_button::Lvl_text, "the level label")
        .field("Lvl_format_text", &Upgrade_button::Lvl_format_text,
               "the level caption in the player's language, \"{0}\" standing for the level")
        .field("Bought_event", &Upgrade_button::Bought_event,
               "raised by a press that buys the next level")
        .field("Refused_event", &Upgrade_button::Refused_event,
               "raised by a press that the money cannot pay")
        .field("Type_parameter", &Upgrade_button::Type_parameter,
               "the parameter that this button upgrades")
        .field("Price_text", &Upgrade_button::Price_text, "the price label")
        .field("Price_value", &Upgrade_button::Price_value, "price of the first purchase")
        .field("Up_Price_value", &Upgrade_button::Up_Price_value, "price increase per level")
        .field("Lvl", &Upgrade_button::Lvl,
               "this level's current upgrade level, loaded when the button starts")
        .field("Index_lvl", &Upgrade_button::Index_lvl,
               "the level's number, copied from the game state when the cannon starts")
        .field("Button_image", &Upgrade_button::Button_image,
               "the button's face, coloured by whether the money suffices; may be absent")
        .field("Color_affordable", &Upgrade_button::Color_affordable,
               "the face's colour while the money suffices")
        .field("Color_unaffordable", &Upgrade_button::Color_unaffordable,
               "the face's colour while it does not")
        .method("Pressing", &Upgrade_button::Pressing);

    registry.add<Save>("Save").about("Kept for scenes that carry it; no fields, does nothing");
    registry.add<Load>("Load").about("Kept for scenes that carry it; no fields, does nothing");
    registry.add<Load_settings>("Load_settings")
        .about("Kept for scenes that carry it; no fields, does nothing");
}

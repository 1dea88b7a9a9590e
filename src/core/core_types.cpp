/*
 * Connects the names written in scene data to C++ types, members and methods. One function fills
 * the registry it is given: first the enumerations, whose name tables are turned into name and
 * number pairs, then the behaviours with the fields and methods that can be reached by name. It
 * keeps no state of its own, so it has to run on a registry before scenes that use these types are
 * loaded from it.
 */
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

// Turns a table of (value, name) pairs round into (name, number) pairs, keeping the table's order.
// Names are copied into strings, so the result does not depend on the table's storage. An empty
// table gives an empty list.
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

    // The class declares this function a friend, which is what lets it take the address of the
    // protected Time_dilation_factor. The paid amounts, Win_bool and the super-shot flag are left
    // out: they are results of a run, not settings of a scene.
    registry.add<Game_administrator>("Game_administrator")
        .field("Time_dilation_factor", &Game_administrator::Time_dilation_factor)
        .field("Time_dilation_bool", &Game_administrator::Time_dilation_bool)
        .field("Money", &Game_administrator::Money)
        .field("Joystick_script", &Game_administrator::Joystick_script)
        .field("End_game_bool", &Game_administrator::End_game_bool)
        .field("Cam", &Game_administrator::Cam)
        .field("Percent_bonus_money", &Game_administrator::Percent_bonus_money)
        .field("Index_lvl", &Game_administrator::Index_lvl)
        .field("Active_distance", &Game_administrator::Active_distance)
        .field("Bonus_money_distance", &Game_administrator::Bonus_money_distance)
        .field("Collision_money", &Game_administrator::Collision_money)
        .method("End_game", &Game_administrator::End_game)
        .method("Money_add", &Game_administrator::Money_add)
        .method("Money_subtract", &Game_administrator::Money_subtract)
        .method("Money_collision_add", &Game_administrator::Money_collision_add)
        .method("Change_Distance_traveled", &Game_administrator::Change_Distance_traveled)
        .method("Player_control_active", &Game_administrator::Player_control_active)
        .method("Time_dilation_active", &Game_administrator::Time_dilation_active);

    // No fields: the behaviour finds the body parts by their object names when it starts.
    registry.add<Figure_look_wearer>("Figure_look_wearer");

    registry.add<Level_record>("Level_record")
        .field("Star_total_mark", &Level_record::Star_total_mark);

    // Each quoted name is separate from the member beside it. Renaming a member in C++ leaves the
    // quoted name as it was, and changing the quoted name breaks data that uses the old one.
    registry.add<Upgrade_button>("Upgrade_button")
        .field("Lvl_text", &Upgrade_button::Lvl_text)
        .field("Lvl_format_text", &Upgrade_button::Lvl_format_text)
        .field("Bought_event", &Upgrade_button::Bought_event)
        .field("Refused_event", &Upgrade_button::Refused_event)
        .field("Type_parameter", &Upgrade_button::Type_parameter)
        .field("Price_text", &Upgrade_button::Price_text)
        .field("Price_value", &Upgrade_button::Price_value)
        .field("Up_Price_value", &Upgrade_button::Up_Price_value)
        .field("Lvl", &Upgrade_button::Lvl)
        .field("Index_lvl", &Upgrade_button::Index_lvl)
        .field("Button_image", &Upgrade_button::Button_image)
        .field("Color_affordable", &Upgrade_button::Color_affordable)
        .field("Color_unaffordable", &Upgrade_button::Color_unaffordable)
        .method("Pressing", &Upgrade_button::Pressing);

    // These three are registered by type name alone, so a scene can hold them but sets no fields
    // on them through this table.
    registry.add<Save>("Save");
    registry.add<Load>("Load");
    registry.add<Load_settings>("Load_settings");
}

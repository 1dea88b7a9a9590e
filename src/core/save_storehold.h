#pragma once
// The saved parameters: the three parameter enumerations and Save_Storehold, the one gateway
// between them and the settings store. A parameter's key is its enumeration value's name, with
// the level number in decimal appended for per-level integers ("Money_value3"). A missing key
// reads 1, 1.0 or true. Every save flushes the store to disk before it returns.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

enum class Type_parameter_value_float : std::int32_t { Sound_music = 0, Sound_effect = 1 };

enum class Type_parameter_value_int : std::int32_t {
    Language = 0,
    Power_lvl = 1,
    Money_lvl = 2,
    Money_value = 3,
    Super_shot_range_lvl = 4,
    Value_shot = 5,
};

enum class Type_parameter_bool : std::int32_t { Alert_bool = 0, Vibration_bool = 1 };

// Every value of each enumeration with its name (the settings key), in declaration order.
inline constexpr std::array<std::pair<Type_parameter_value_float, std::string_view>, 2>
    Type_parameter_value_float_names{{
        {Type_parameter_value_float::Sound_music, "Sound_music"},
        {Type_parameter_value_float::Sound_effect, "Sound_effect"},
    }};

inline constexpr std::array<std::pair<Type_parameter_value_int, std::string_view>, 6>
    Type_parameter_value_int_names{{
        {Type_parameter_value_int::Language, "Language"},
        {Type_parameter_value_int::Power_lvl, "Power_lvl"},
        {Type_parameter_value_int::Money_lvl, "Money_lvl"},
        {Type_parameter_value_int::Money_value, "Money_value"},
        {Type_parameter_value_int::Super_shot_range_lvl, "Super_shot_range_lvl"},
        {Type_parameter_value_int::Value_shot, "Value_shot"},
    }};

inline constexpr std::array<std::pair<Type_parameter_bool, std::string_view>, 2>
    Type_parameter_bool_names{{
        {Type_parameter_bool::Alert_bool, "Alert_bool"},
        {Type_parameter_bool::Vibration_bool, "Vibration_bool"},
    }};

namespace save_storehold_detail {
template <class Table, class E>
constexpr std::string_view name_in(const Table& table, E value) {
    for (const auto& [v, name] : table)
        if (v == value) return name;
    return {};
}
template <class Table>
constexpr auto value_in(const Table& table, std::string_view name)
    -> std::optional<typename Table::value_type::first_type> {
    for (const auto& [v, n] : table)
        if (n == name) return v;
    return std::nullopt;
}
}  // namespace save_storehold_detail

// The value's name, which is also its settings key; empty for a value outside the enumeration.
constexpr std::string_view to_string(Type_parameter_value_float p) {
    return save_storehold_detail::name_in(Type_parameter_value_float_names, p);
}
constexpr std::string_view to_string(Type_parameter_value_int p) {
    return save_storehold_detail::name_in(Type_parameter_value_int_names, p);
}
constexpr std::string_view to_string(Type_parameter_bool p) {
    return save_storehold_detail::name_in(Type_parameter_bool_names, p);
}

// The value with this exact name, or none (scene data, tools).
template <class E>
constexpr std::optional<E> parameter_from_string(std::string_view name) {
    if constexpr (std::is_same_v<E, Type_parameter_value_float>)
        return save_storehold_detail::value_in(Type_parameter_value_float_names, name);
    else if constexpr (std::is_same_v<E, Type_parameter_value_int>)
        return save_storehold_detail::value_in(Type_parameter_value_int_names, name);
    else
        return save_storehold_detail::value_in(Type_parameter_bool_names, name);
}

// Class-wide operations only; never instantiated. Uses the settings store of this thread.
class Save_Storehold {
public:
    Save_Storehold() = delete;

    // Stores the float under the parameter's key; flushes.
    static void Save_parameter(Type_parameter_value_float parameter, float value);
    // Stores the integer under the parameter's global key; flushes.
    static void Save_parameter(Type_parameter_value_int parameter, int value);
    // Stores 1 or 0 under the parameter's key; flushes.
    static void Save_parameter(Type_parameter_bool parameter, bool value);
    // Stores the integer under the parameter's key for level `index_lvl`; flushes.
    static void Save_parameter(Type_parameter_value_int parameter, int index_lvl, int value);

    // The stored float, or 1.0 when missing.
    static float Know_parameter(Type_parameter_value_float parameter);
    // The integer under the global key, or 1 when missing.
    static int Know_parameter(Type_parameter_value_int parameter);
    // The integer under the key for level `index_lvl`, or 1 when missing.
    static int Know_parameter(Type_parameter_value_int parameter, int index_lvl);
    // True when missing; otherwise true exactly when the stored integer is 1.
    static bool Know_parameter(Type_parameter_bool parameter);

    // Level `index_lvl`'s shot count + 1 (the first call stores 2); saved.
    static void Up_shot(int index_lvl);
    // The global super-shot range level + 1 / − 1, without bound; saved.
    static void Up_range_super_shot();
    static void Down_range_super_shot();
    // Deletes every key of the store; flushes.
    static void Clear_save();

    // The settings key of a parameter: its name, plus the level number for a per-level one.
    // Empty for a value outside its enumeration; such a parameter is never written and reads
    // its default.
    static std::string Key(Type_parameter_value_float parameter);
    static std::string Key(Type_parameter_value_int parameter);
    static std::string Key(Type_parameter_bool parameter);
    static std::string Key(Type_parameter_value_int parameter, int index_lvl);
};

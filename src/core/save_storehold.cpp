/*
 * Saves and reads game parameters in the platform's settings store, under keys made from their
 * enumeration names, with the level number added for per-level values. A write builds its key,
 * then goes through save_under, which flushes at once. A read falls back to 1, or to true for a
 * switch, when nothing is stored. The Up and Down methods read, step and write back, so they start
 * from those same defaults.
 */
#include "core/save_storehold.h"

#include <limits>

#include "platform/base/log.h"
#include "platform/store/settings_store.h"

namespace {
// An upgrade never bought therefore reads as level 1, which the money bonus formula counts as no
// raise.
constexpr int k_missing_int = 1;
constexpr float k_missing_float = 1.0f;

// Writes through `set` and flushes, unless the key is empty (a value outside its enumeration).
template <class Set>
void save_under(const std::string& key, int raw_parameter, Set set) {
    // Values without a name would otherwise all share the entry with the empty key. The raw number
    // is passed along just so the log can tell which one it was.
    if (key.empty()) {
        platform::log_error("saved parameter " + std::to_string(raw_parameter) +
                            " is outside its enumeration; not saved");
        return;
    }
    platform::Settings_store& store = platform::settings();
    set(store, key);
    // Flushed per call, so several saves in a row cost several flushes.
    store.save();
}

int read_int(const std::string& key) {
    // Mirrors the check in save_under: what could not be saved reads as missing.
    if (key.empty()) return k_missing_int;
    return platform::settings().get_int(key, k_missing_int);
}

template <class E>
int raw(E e) {
    return static_cast<int>(e);
}

// One step up or down, held at the ends of the integer range instead of overflowing.
int step(int value, int by) {
    // Widened before adding, since the sum may not fit an int: 2147483647 plus 1 is 2147483648
    // here, and 2147483647 is returned.
    long long next = static_cast<long long>(value) + by;
    if (next > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (next < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(next);
}
}  // namespace

// The name itself is the key, so renaming an entry in the name table cuts it off from values
// already saved.
std::string Save_Storehold::Key(Type_parameter_value_float parameter) {
    return std::string(to_string(parameter));
}

std::string Save_Storehold::Key(Type_parameter_value_int parameter) {
    return std::string(to_string(parameter));
}

std::string Save_Storehold::Key(Type_parameter_bool parameter) {
    return std::string(to_string(parameter));
}

std::string Save_Storehold::Key(Type_parameter_value_int parameter, int index_lvl) {
    std::string name(to_string(parameter));
    // An empty name must stay empty: with level 3 added it would become "3" and slip past the
    // empty-key checks. The name Money_value with level 3 gives Money_value3.
    return name.empty() ? name : name + std::to_string(index_lvl);
}

void Save_Storehold::Save_parameter(Type_parameter_value_float parameter, float value) {
    save_under(Key(parameter), raw(parameter),
               [&](auto& store, const std::string& key) { store.set_float(key, value); });
}

void Save_Storehold::Save_parameter(Type_parameter_value_int parameter, int value) {
    save_under(Key(parameter), raw(parameter),
               [&](auto& store, const std::string& key) { store.set_int(key, value); });
}

// Stored as the integer 1 or 0, which the reading side compares with 1.
void Save_Storehold::Save_parameter(Type_parameter_bool parameter, bool value) {
    save_under(Key(parameter), raw(parameter),
               [&](auto& store, const std::string& key) { store.set_int(key, value ? 1 : 0); });
}

// The level comes before the value; both are ints, so swapped arguments still compile and write to
// another level's entry.
void Save_Storehold::Save_parameter(Type_parameter_value_int parameter, int index_lvl, int value) {
    save_under(Key(parameter, index_lvl), raw(parameter),
               [&](auto& store, const std::string& key) { store.set_int(key, value); });
}

float Save_Storehold::Know_parameter(Type_parameter_value_float parameter) {
    std::string key = Key(parameter);
    if (key.empty()) return k_missing_float;
    return platform::settings().get_float(key, k_missing_float);
}

int Save_Storehold::Know_parameter(Type_parameter_value_int parameter) {
    return read_int(Key(parameter));
}

// The per-level entry is separate from the one without a level; neither falls back to the other.
int Save_Storehold::Know_parameter(Type_parameter_value_int parameter, int index_lvl) {
    return read_int(Key(parameter, index_lvl));
}

bool Save_Storehold::Know_parameter(Type_parameter_bool parameter) {
    std::string key = Key(parameter);
    // The key is looked for first because the default of 0 below would turn a switch never saved
    // into false.
    if (key.empty() || !platform::settings().has_key(key)) return true;
    // Any integer other than 1 (or a value of another kind) reads as false.
    return platform::settings().get_int(key, 0) == 1;
}

// With nothing saved for the level, the count reads as 1 and 2 is stored.
void Save_Storehold::Up_shot(int index_lvl) {
    Save_parameter(Type_parameter_value_int::Value_shot, index_lvl,
                   step(Know_parameter(Type_parameter_value_int::Value_shot, index_lvl), 1));
}

// Has no level in its key, so the range is shared by all levels.
void Save_Storehold::Up_range_super_shot() {
    Save_parameter(Type_parameter_value_int::Super_shot_range_lvl,
                   step(Know_parameter(Type_parameter_value_int::Super_shot_range_lvl), 1));
}

void Save_Storehold::Down_range_super_shot() {
    Save_parameter(Type_parameter_value_int::Super_shot_range_lvl,
                   step(Know_parameter(Type_parameter_value_int::Super_shot_range_lvl), -1));
}

// Empties the whole store, not just the keys built here, and flushes so that the removal is
// written too. Values already loaded stay in memory: a running Game_administrator keeps its Money
// and saves it again at the next change.
void Save_Storehold::Clear_save() {
    platform::Settings_store& store = platform::settings();
    store.delete_all();
    store.save();
}

/*
 * Checks how game settings and per-level progress become entries of the settings store. A key is
 * the parameter's name, with the level number appended when one is given, and a missing key reads
 * as 1, 1.0 or true. The tests write through Save_Storehold and look at the raw store, or the
 * other way round, which pins both sides of the format. Those about persistence reopen the store
 * before reading, so that only what reached the disk counts.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/save_storehold.h"
#include "platform/base/log.h"
#include "support/test_world.h"

using test_support::Test_world;
using F = Type_parameter_value_float;
using I = Type_parameter_value_int;
using B = Type_parameter_bool;

namespace {

TEST(Save_Storehold, KeysAreTheValueNamesWithTheLevelAppended) {
    // The names are the store's keys: a rename would orphan every player's saved progress.
    const std::vector<std::pair<std::string, std::string>> keys = {
        {Save_Storehold::Key(F::Sound_music), "Sound_music"},
        {Save_Storehold::Key(F::Sound_effect), "Sound_effect"},
        {Save_Storehold::Key(I::Language), "Language"},
        {Save_Storehold::Key(I::Power_lvl, 12), "Power_lvl12"},
        {Save_Storehold::Key(I::Money_lvl, 1), "Money_lvl1"},
        {Save_Storehold::Key(I::Money_value, 3), "Money_value3"},
        {Save_Storehold::Key(I::Super_shot_range_lvl), "Super_shot_range_lvl"},
        {Save_Storehold::Key(I::Super_shot_range_lvl, 3), "Super_shot_range_lvl3"},
        {Save_Storehold::Key(I::Value_shot, 4), "Value_shot4"},
        {Save_Storehold::Key(B::Alert_bool), "Alert_bool"},
        {Save_Storehold::Key(B::Vibration_bool), "Vibration_bool"},
    };
    for (auto& [got, want] : keys) EXPECT_EQ(got, want);
    // Checks a name table both ways, and that an entry's position equals its enumeration value, so
    // a reordered or skipped entry fails. E is taken from the table's first column because
    // parameter_from_string cannot deduce it from a string.
    auto round_trip = [](const auto& table) {
        using E = typename std::decay_t<decltype(table)>::value_type::first_type;
        for (size_t i = 0; i < table.size(); ++i) {
            auto [value, name] = table[i];
            EXPECT_EQ(static_cast<size_t>(value), i)
                << name << ": the values are 0, 1, 2, ... in order";
            EXPECT_EQ(to_string(value), name);
            EXPECT_EQ(parameter_from_string<E>(name), value);
        }
    };
    round_trip(Type_parameter_value_float_names);
    round_trip(Type_parameter_value_int_names);
    round_trip(Type_parameter_bool_names);
    // Evaluated at compile time, so to_string must stay constexpr and the numbers behind these
    // values cannot shift unnoticed.
    static_assert(to_string(I::Value_shot) == "Value_shot");
    static_assert(static_cast<int>(I::Value_shot) == 5 &&
                  static_cast<int>(B::Vibration_bool) == 1 &&
                  static_cast<int>(F::Sound_effect) == 1);
    EXPECT_EQ(parameter_from_string<F>("Sound_effect"), F::Sound_effect);
    EXPECT_EQ(parameter_from_string<B>("Alert_bool"), B::Alert_bool);
    // Only bare names parse: a key with its level appended is not a parameter name.
    EXPECT_EQ(parameter_from_string<I>("Money_value3"), std::nullopt);
    EXPECT_EQ(to_string(static_cast<I>(99)), "");
}

TEST(Save_Storehold, EveryParameterReadsItsDefaultOnAnEmptyStoreAndAfterClearing) {
    Test_world world;
    // Reads whatever store is current, so the same check serves the empty, the cleared and the
    // reopened store.
    auto expect_defaults = [] {
        for (auto& [p, name] : Type_parameter_value_float_names)
            EXPECT_EQ(Save_Storehold::Know_parameter(p), 1.0f) << name;
        for (auto& [p, name] : Type_parameter_value_int_names) {
            EXPECT_EQ(Save_Storehold::Know_parameter(p), 1) << name;
            EXPECT_EQ(Save_Storehold::Know_parameter(p, 7), 1) << name << 7;
        }
        for (auto& [p, name] : Type_parameter_bool_names)
            EXPECT_TRUE(Save_Storehold::Know_parameter(p)) << name;
    };
    expect_defaults();

    // Everything written here differs from the defaults, so a value that survived Clear_save would
    // show up in the second check.
    for (auto& [p, name] : Type_parameter_value_float_names)
        Save_Storehold::Save_parameter(p, 0.25f);
    for (auto& [p, name] : Type_parameter_value_int_names) {
        Save_Storehold::Save_parameter(p, 40);
        Save_Storehold::Save_parameter(p, 7, 41);
    }
    for (auto& [p, name] : Type_parameter_bool_names) Save_Storehold::Save_parameter(p, false);
    // Not one of the parameters: other data kept in the same store is lost with Clear_save too.
    world.store().set_string("Load_scene_name", "Level_2");
    world.store().save();
    EXPECT_EQ(Save_Storehold::Know_parameter(I::Money_value, 7), 41);

    Save_Storehold::Clear_save();
    expect_defaults();
    EXPECT_EQ(world.store().size(), 0u) << "every key of the store goes, not just the parameters";
    // Reopening shows that the clearing itself reached the disk.
    world.reopen_store();
    expect_defaults();
    EXPECT_FALSE(world.store().has_key("Load_scene_name"));
}

TEST(Save_Storehold, PerLevelAndGlobalKeysAreSeparateEntries) {
    Test_world world;
    Save_Storehold::Save_parameter(I::Money_value, 7, 250);
    EXPECT_EQ(world.store().get_int("Money_value7"), 250);
    EXPECT_EQ(Save_Storehold::Know_parameter(I::Money_value, 7), 250);
    EXPECT_EQ(Save_Storehold::Know_parameter(I::Money_value), 1);
    // Level 17 ends in the same digit as level 7 yet reads the default, since the whole key has to
    // match.
    EXPECT_EQ(Save_Storehold::Know_parameter(I::Money_value, 17), 1);

    // With three arguments the middle one is the level, so 9 is stored for level 3; with two, -4
    // is the value of the global entry and not a level.
    Save_Storehold::Save_parameter(I::Super_shot_range_lvl, 3, 9);
    Save_Storehold::Save_parameter(I::Super_shot_range_lvl, -4);
    EXPECT_EQ(Save_Storehold::Know_parameter(I::Super_shot_range_lvl, 3), 9);
    EXPECT_EQ(Save_Storehold::Know_parameter(I::Super_shot_range_lvl), -4);
    // The entries are Money_value7, Super_shot_range_lvl3 and Super_shot_range_lvl; reading
    // missing keys has added none.
    EXPECT_EQ(world.store().size(), 3u);
}

TEST(Save_Storehold, BoolsAreStoredAsOneOrZeroAndOnlyOneReadsTrue) {
    Test_world world;
    Save_Storehold::Save_parameter(B::Alert_bool, false);
    // The fallback 99 separates a stored 0 from a missing key.
    EXPECT_EQ(world.store().get_int("Alert_bool", 99), 0);
    EXPECT_FALSE(Save_Storehold::Know_parameter(B::Alert_bool));
    Save_Storehold::Save_parameter(B::Alert_bool, true);
    EXPECT_EQ(world.store().get_int("Alert_bool", 99), 1);
    EXPECT_TRUE(Save_Storehold::Know_parameter(B::Alert_bool));

    struct Case {
        std::int32_t stored;
        bool reads;
    };
    for (Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        world.store().set_int("Vibration_bool", c.stored);
        EXPECT_EQ(Save_Storehold::Know_parameter(B::Vibration_bool), c.reads)
            << "stored " << c.stored;
    }
    // Replaces the integer under the same key. The read gives false, so the float is neither
    // converted to 1 nor treated as missing, which would give true.
    world.store().set_float("Vibration_bool", 1.0f);
    EXPECT_FALSE(Save_Storehold::Know_parameter(B::Vibration_bool))
        << "a float is not the integer 1";
}

TEST(Save_Storehold, CountersStepFromTheirDefaultWithoutBound) {
    Test_world world;
    // A missing counter counts from the default 1, so the first step up stores 2.
    Save_Storehold::Up_shot(4);
    EXPECT_EQ(world.store().get_int("Value_shot4"), 2);
    Save_Storehold::Up_shot(4);
    EXPECT_EQ(world.store().get_int("Value_shot4"), 3);
    EXPECT_FALSE(world.store().has_key("Value_shot")) << "the global count is untouched";

    // From the default 1, two steps down store 0 and -1; the three steps up then reach 2.
    Save_Storehold::Down_range_super_shot();
    EXPECT_EQ(world.store().get_int("Super_shot_range_lvl", 99), 0);
    Save_Storehold::Down_range_super_shot();
    EXPECT_EQ(world.store().get_int("Super_shot_range_lvl", 99), -1);
    Save_Storehold::Up_range_super_shot();
    Save_Storehold::Up_range_super_shot();
    Save_Storehold::Up_range_super_shot();
    EXPECT_EQ(Save_Storehold::Know_parameter(I::Super_shot_range_lvl), 2);

    world.store().set_int("Super_shot_range_lvl", std::numeric_limits<int>::max());
    Save_Storehold::Up_range_super_shot();
    EXPECT_EQ(Save_Storehold::Know_parameter(I::Super_shot_range_lvl),
              std::numeric_limits<int>::max())
        << "held at the end of the range rather than overflowing";
}

TEST(Save_Storehold, EverySaveIsOnDiskWhenItReturns) {
    Test_world world;
    // Each step writes through one operation; the reopened store must hold it without any
    // further save.
    struct Step {
        const char* name;
        std::function<void()> write;
        std::function<bool()> held;
    };
    // The steps share one store and depend on their order: range up goes from 1 to 2, range down
    // returns to 1, and clear comes last because it removes what the others left.
    const std::vector<Step> steps = {
        {"float", [] { Save_Storehold::Save_parameter(F::Sound_music, 0.3f); },
         [] { return Save_Storehold::Know_parameter(F::Sound_music) == 0.3f; }},
        {"global int", [] { Save_Storehold::Save_parameter(I::Language, 3); },
         [] { return Save_Storehold::Know_parameter(I::Language) == 3; }},
        {"per-level int", [] { Save_Storehold::Save_parameter(I::Power_lvl, 2, 5); },
         [] { return Save_Storehold::Know_parameter(I::Power_lvl, 2) == 5; }},
        {"bool", [] { Save_Storehold::Save_parameter(B::Vibration_bool, false); },
         [] { return !Save_Storehold::Know_parameter(B::Vibration_bool); }},
        {"shot count", [] { Save_Storehold::Up_shot(1); },
         [] { return Save_Storehold::Know_parameter(I::Value_shot, 1) == 2; }},
        {"range up", [] { Save_Storehold::Up_range_super_shot(); },
         [] { return Save_Storehold::Know_parameter(I::Super_shot_range_lvl) == 2; }},
        {"range down", [] { Save_Storehold::Down_range_super_shot(); },
         [] {
             // 1 is also the default, so the value alone would not prove a save; the key must
             // exist as well.
             return Save_Storehold::Know_parameter(I::Super_shot_range_lvl) == 1 &&
                    platform::settings().has_key("Super_shot_range_lvl");
         }},
        {"clear", [] { Save_Storehold::Clear_save(); },
         [] { return platform::settings().size() == 0; }},
    };
    for (const Step& s : steps) {
        s.write();
        // Without this, held could read values still in memory and pass although nothing had been
        // flushed.
        world.reopen_store();
        EXPECT_TRUE(s.held()) << s.name;
    }
}

TEST(Save_Storehold, AValueOutsideItsEnumerationIsNeverWritten) {
    Test_world world;
    platform::Log_capture log;
    // 42 has no name to build a key from, so the value 7 for level 3 is dropped with one log line.
    Save_Storehold::Save_parameter(static_cast<I>(42), 3, 7);
    EXPECT_EQ(world.store().size(), 0u);
    EXPECT_EQ(log.count("outside its enumeration"), 1u);
    // Reads outside the enumeration fall back to the usual defaults, 1 and true.
    EXPECT_EQ(Save_Storehold::Know_parameter(static_cast<I>(42), 3), 1);
    EXPECT_TRUE(Save_Storehold::Know_parameter(static_cast<B>(-1)));
}

}  // namespace

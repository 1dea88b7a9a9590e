// Cost of the settings store on the paths the game takes: a read per frame during flight (the
// money bonus factor) and a save with one change (every saved parameter, every money change).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "core/save_storehold.h"
#include "platform/store/settings_store.h"

namespace {

// Gives each benchmark its own database in a new temporary folder and makes it the current
// settings store for as long as the object lives. The 99 level entries are saved during setup, so
// that they are not pending when timing starts.
struct Store_file {
    std::filesystem::path dir;
    platform::Settings_store store;
    Store_file() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ragshot-bench-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        store.open(dir / "settings.sqlite");
        for (int level = 1; level <= 99; ++level)
            store.set_int("Money_value" + std::to_string(level), level);
        store.save();
        platform::set_current_settings(&store);
    }
    ~Store_file() {
        // Unregistered first, so that the global pointer does not outlast the store.
        platform::set_current_settings(nullptr);
        // The error_code overload reports failure without throwing, which matters in a destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

void BM_know_parameter_per_level(benchmark::State& state) {
    Store_file f;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            Save_Storehold::Know_parameter(Type_parameter_value_int::Money_lvl, 7));
}
BENCHMARK(BM_know_parameter_per_level);

void BM_save_parameter_one_change(benchmark::State& state) {
    Store_file f;
    int value = 0;
    // The value grows on every pass, so each save differs from the one before.
    for (auto _ : state)
        Save_Storehold::Save_parameter(Type_parameter_value_int::Money_value, 7, ++value);
}
BENCHMARK(BM_save_parameter_one_change)->Unit(benchmark::kMillisecond);

void BM_save_thousand_changes(benchmark::State& state) {
    Store_file f;
    int value = 0;
    for (auto _ : state) {
        ++value;
        // Times 1000 changes and the single save that follows them. The first pass adds the keys;
        // later passes overwrite them with a new value.
        for (int i = 0; i < 1000; ++i) f.store.set_int("key" + std::to_string(i), value);
        f.store.save();
    }
}
BENCHMARK(BM_save_thousand_changes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

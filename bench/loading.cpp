// Loading: the largest shipped level from its file to a scene ready to play (reading and
// checking the file and its templates, making the objects, building the navigation mesh of its
// surfaces), in a fresh engine each time; and the settings store's save(), which must write any
// number of changes in one transaction.

#include <cstdint>
#include <fstream>

#include "platform/navigation/navigation.h"
#include "support/bench_support.h"

namespace {

constexpr double k_max_load_ms = 100;

void BM_load_level(benchmark::State& state, std::string level) {
    double objects = 0;
    for (auto _ : state) {
        bench::Game_session session;
        const double t0 = bench::wall_seconds();
        session.load(level);
        // The mesh is built when a scene has surfaces; a scene without any has nothing to build.
        if (auto* nav = session.engine().find_subsystem<platform::Navigation>(); nav && nav->dirty())
            nav->build_for_scene(*session.engine().active_scene());
        state.SetIterationTime(bench::wall_seconds() - t0);
        objects = double(session.engine().object_count());
    }
    state.counters["objects"] = objects;
}

// The store's write-ahead log as it stands: the salts of its current generation and the
// frames of that generation that end a transaction.
struct Log_state {
    std::uint32_t salt1 = 0, salt2 = 0;
    int commits = 0;
};

Log_state read_log(const std::filesystem::path& wal) {
    Log_state s;
    std::ifstream in(wal, std::ios::binary);
    auto be32 = [](const unsigned char* p) {
        return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 |
               std::uint32_t(p[3]);
    };
    unsigned char header[32];
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return s;
    const std::uint32_t page_size = be32(header + 8);
    s.salt1 = be32(header + 16);
    s.salt2 = be32(header + 20);
    std::vector<char> page(page_size);
    for (unsigned char frame[24]; in.read(reinterpret_cast<char*>(frame), sizeof frame);) {
        // Frames of an earlier generation, left behind when the log restarted, end it.
        if (be32(frame + 8) != s.salt1 || be32(frame + 12) != s.salt2) break;
        if (be32(frame + 4) != 0) ++s.commits;
        if (!in.read(page.data(), page_size)) break;
    }
    return s;
}

// Transactions that went into the log between two looks at it. A log that restarted (after a
// checkpoint) holds only what came after the restart.
int commits_between(const Log_state& before, const Log_state& after) {
    const bool same = before.salt1 == after.salt1 && before.salt2 == after.salt2;
    return same ? after.commits - before.commits : after.commits;
}

// save() after `range(0)` changed values; keeps the most transactions that one save wrote.
void BM_save_changes(benchmark::State& state) {
    bench::Temp_dir dir;
    const auto file = dir.path() / "settings.sqlite";
    const std::filesystem::path wal = file.string() + "-wal";
    platform::Settings_store store;
    store.open(file);
    const int changes = int(state.range(0));
    std::vector<std::string> keys;
    for (int i = 0; i < changes; ++i) keys.push_back("Key_" + std::to_string(i));
    int value = 0, most_commits = 0;
    bool saved = true;
    for (auto _ : state) {
        ++value;
        for (const std::string& key : keys) store.set_int(key, value);
        const Log_state before = read_log(wal);
        const double t0 = bench::wall_seconds();
        saved = store.save() && saved;
        state.SetIterationTime(bench::wall_seconds() - t0);
        most_commits = std::max(most_commits, commits_between(before, read_log(wal)));
    }
    if (!saved) state.SkipWithError("a save failed");
    state.counters["commits"] = most_commits;
}
BENCHMARK(BM_save_changes)->Arg(1)->Arg(100)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const std::string level = bench::largest_level();
    benchmark::RegisterBenchmark(("BM_load_level/" + level).c_str(), BM_load_level, level)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    std::vector<bench::Goal_check> goals{
        [level](const bench::Results& r) -> std::optional<bench::Goal_row> {
            const bench::Measured* m = bench::find(r, "BM_load_level/" + level);
            if (!m) return std::nullopt;
            const double ms = m->real_seconds * 1e3;
            return bench::Goal_row{"loading the largest level (" + level + ", " +
                                       bench::figure(m->counter("objects")) + " objects)",
                                   bench::figure(ms) + " ms",
                                   "< " + bench::figure(k_max_load_ms) + " ms", ms < k_max_load_ms};
        },
        [](const bench::Results& r) -> std::optional<bench::Goal_row> {
            std::string figure;
            bool pass = true;
            for (int n : {1, 100, 10000}) {
                const bench::Measured* m = bench::find(r, "BM_save_changes/" + std::to_string(n));
                if (!m) return std::nullopt;
                const double commits = m->counter("commits");
                pass = pass && commits == 1;
                if (!figure.empty()) figure += "; ";
                figure += bench::figure(commits) + " for " + std::to_string(n) + " (" +
                          bench::figure(m->real_seconds * 1e3) + " ms)";
            }
            return bench::Goal_row{"transactions of one save() with 1, 100, 10,000 changes", figure,
                                   "1 each", pass};
        },
    };
    return bench::run_benchmarks_and_goals(argc, argv, goals);
}

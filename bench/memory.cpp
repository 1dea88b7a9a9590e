// Memory: what a scene object with its transform and two behaviours takes from the heap, and
// whether 1,000 loads of the largest level one after another make the heap grow: the slope of
// the live heap after each load, from the end of a warm-up on.
// Every operator new and delete of the program is counted here: the bytes asked for, the blocks,
// and the bytes the allocator really hands out. The last wander from load to load with where
// the allocator places a block (a reused chunk may be a few bytes larger than asked for), so
// growth is judged by the bytes asked for and the blocks. The C allocator's own figure
// (mallinfo2) also covers what Bullet, SQLite and the JSON reader take without operator new.

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/scene/behaviour.h"
#include "support/bench_support.h"

namespace {

std::atomic<long long> g_live_bytes{0};   // as handed out (malloc_usable_size, less our header)
std::atomic<long long> g_asked_bytes{0};  // as asked for
std::atomic<long long> g_live_blocks{0};
std::atomic<long long> g_allocations{0};

// Each block carries its size and the offset to the allocator's block just before it, so that
// delete knows what was asked for. The header is 16 bytes, or the alignment when larger.
constexpr std::size_t k_header = 16;
static_assert(alignof(std::max_align_t) <= k_header);

void* counted_alloc(std::size_t size, std::size_t align = 0) {
    const std::size_t offset = align > k_header ? align : k_header;
    void* raw = align > k_header ? std::aligned_alloc(align, (offset + size + align - 1) / align * align)
                                 : std::malloc(offset + size);
    if (!raw) throw std::bad_alloc();
    auto* p = static_cast<char*>(raw) + offset;
    reinterpret_cast<std::size_t*>(p)[-1] = offset;
    reinterpret_cast<std::size_t*>(p)[-2] = size;
    g_live_bytes += static_cast<long long>(malloc_usable_size(raw) - offset);
    g_asked_bytes += static_cast<long long>(size);
    ++g_live_blocks;
    ++g_allocations;
    return p;
}

void counted_free(void* ptr) {
    if (!ptr) return;
    auto* p = static_cast<char*>(ptr);
    const std::size_t offset = reinterpret_cast<std::size_t*>(p)[-1];
    const std::size_t size = reinterpret_cast<std::size_t*>(p)[-2];
    void* raw = p - offset;
    g_live_bytes -= static_cast<long long>(malloc_usable_size(raw) - offset);
    g_asked_bytes -= static_cast<long long>(size);
    --g_live_blocks;
    std::free(raw);
}

}  // namespace

void* operator new(std::size_t n) { return counted_alloc(n); }
void* operator new[](std::size_t n) { return counted_alloc(n); }
void* operator new(std::size_t n, std::align_val_t a) { return counted_alloc(n, std::size_t(a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return counted_alloc(n, std::size_t(a)); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return counted_alloc(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { counted_free(p); }
void operator delete[](void* p) noexcept { counted_free(p); }
void operator delete(void* p, std::size_t) noexcept { counted_free(p); }
void operator delete[](void* p, std::size_t) noexcept { counted_free(p); }
void operator delete(void* p, std::align_val_t) noexcept { counted_free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { counted_free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { counted_free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { counted_free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { counted_free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { counted_free(p); }

namespace {

constexpr double k_max_object_bytes = 1024;
constexpr int k_objects = 10000;
const int k_loads = bench::quick() ? 60 : 1000;
// Loads before the heap is first measured: caches of the first loads (templates read, meshes
// built, containers grown to their working size) are not growth.
const int k_warm_loads = bench::quick() ? 20 : 100;
constexpr int k_sample_every = 10;
constexpr int k_frames_per_load = 30;
// Heap growth per load that counts as none: a leak of a few bytes or one block every few dozen
// loads stands out over 900 loads.
constexpr double k_max_bytes_per_load = 1;
constexpr double k_max_blocks_per_load = 0.02;

long long heap_bytes() { return static_cast<long long>(mallinfo2().uordblks); }

// Two small behaviours of the kind scenes are made of: one with a per-frame hook, one without.
class Spinner : public platform::Behaviour {
  public:
    float speed = 90;
    void update() override { transform().rotate({0, speed * frame_time(), 0}); }
};
class Marker : public platform::Behaviour {
  public:
    int value = 0;
};

// Heap per object: objects with a transform, a Spinner and a Marker, each named as a scene
// file would name it, made in an engine and started by one frame.
void BM_object_with_two_behaviours(benchmark::State& state) {
    double per_object = 0, per_object_malloc = 0;
    for (auto _ : state) {
        bench::Game_session session;
        platform::Engine& engine = session.engine();
        engine.create_object("First");
        engine.step_frame(bench::k_frame);
        const long long live0 = g_live_bytes, heap0 = heap_bytes(), blocks0 = g_live_blocks;
        for (int i = 0; i < k_objects; ++i) {
            auto& o = engine.create_object("Object_" + std::to_string(i));
            o.add_component<Spinner>();
            o.add_component<Marker>();
        }
        engine.step_frame(bench::k_frame);
        per_object = double(g_live_bytes - live0) / k_objects;
        // The C heap's figure less the headers this program adds to each block.
        const long long headers = (g_live_blocks - blocks0) * static_cast<long long>(k_header);
        per_object_malloc = double(heap_bytes() - heap0 - headers) / k_objects;
    }
    state.counters["bytes"] = per_object;
    state.counters["malloc_bytes"] = per_object_malloc;
}
BENCHMARK(BM_object_with_two_behaviours)->Iterations(1)->Unit(benchmark::kMillisecond);

// The slope of the least-squares line through (load, amount): the amount gained per load.
double bytes_per_load(const std::vector<std::pair<double, double>>& samples) {
    double n = double(samples.size()), sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (auto [x, y] : samples) {
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    const double d = n * sxx - sx * sx;
    return d > 0 ? (n * sxy - sx * sy) / d : 0;
}

// Loads the level k_loads times in one engine (each load replacing the one before, as the game
// does), stepping a few frames after each, and follows the heap from the end of the warm-up on.
void BM_consecutive_loads(benchmark::State& state, std::string level) {
    std::vector<std::pair<double, double>> asked, blocks, heap;
    // Room for every sample first: the samples must not grow the heap they measure.
    for (auto* samples : {&asked, &blocks, &heap})
        samples->reserve(size_t(k_loads / k_sample_every + 1));
    for (auto _ : state) {
        bench::Game_session session;
        for (int i = 1; i <= k_loads; ++i) {
            // Every load plays the same frames, so that the heap after them can be compared.
            session.engine().random().set_seed(1);
            session.load(level);
            for (int f = 0; f < k_frames_per_load; ++f) session.engine().step_frame(bench::k_frame);
            if (i >= k_warm_loads && i % k_sample_every == 0) {
                asked.push_back({double(i), double(g_asked_bytes.load())});
                blocks.push_back({double(i), double(g_live_blocks.load())});
                heap.push_back({double(i), double(heap_bytes())});
            }
        }
    }
    state.counters["bytes_per_load"] = bytes_per_load(asked);
    state.counters["blocks_per_load"] = bytes_per_load(blocks);
    state.counters["malloc_bytes_per_load"] = bytes_per_load(heap);
    state.counters["growth_bytes"] = asked.back().second - asked.front().second;
    state.counters["growth_blocks"] = blocks.back().second - blocks.front().second;
    state.counters["malloc_growth_bytes"] = heap.back().second - heap.front().second;
    state.counters["loads"] = k_loads;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string level = bench::largest_level();
    const std::string loads = "BM_consecutive_loads/" + level;
    benchmark::RegisterBenchmark(loads.c_str(), BM_consecutive_loads, level)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    std::vector<bench::Goal_check> goals{
        [](const bench::Results& r) -> std::optional<bench::Goal_row> {
            const bench::Measured* m = bench::find(r, "BM_object_with_two_behaviours");
            if (!m) return std::nullopt;
            const double bytes = std::max(m->counter("bytes"), m->counter("malloc_bytes"));
            return bench::Goal_row{"heap of a scene object with a transform and two behaviours",
                                   bench::figure(m->counter("bytes")) + " bytes (malloc: " +
                                       bench::figure(m->counter("malloc_bytes")) + ")",
                                   "< " + bench::figure(k_max_object_bytes) + " bytes",
                                   bytes < k_max_object_bytes};
        },
        [loads, level](const bench::Results& r) -> std::optional<bench::Goal_row> {
            const bench::Measured* m = bench::find(r, loads);
            if (!m) return std::nullopt;
            const double slope = m->counter("bytes_per_load");
            const double block_slope = m->counter("blocks_per_load");
            return bench::Goal_row{
                "heap growth per load over " + std::to_string(k_loads) + " loads of " + level +
                    " (from load " + std::to_string(k_warm_loads) + ")",
                bench::figure(slope) + " bytes, " + bench::figure(block_slope) +
                    " blocks (malloc: " + bench::figure(m->counter("malloc_bytes_per_load")) +
                    " bytes); in all " + bench::figure(m->counter("growth_bytes")) + " bytes, " +
                    bench::figure(m->counter("growth_blocks")) + " blocks (malloc: " +
                    bench::figure(m->counter("malloc_growth_bytes")) + ")",
                "< " + bench::figure(k_max_bytes_per_load) + " byte and < " +
                    bench::figure(k_max_blocks_per_load) + " block a load",
                slope < k_max_bytes_per_load && block_slope < k_max_blocks_per_load};
        },
    };
    return bench::run_benchmarks_and_goals(argc, argv, goals);
}

#pragma once
// The invariants of the soak run, each checked from outside the game's own arithmetic: a money
// audit that explains every change of a level's money frame by frame, a census of what a loaded
// scene holds, the store compared with a fresh read of its file, and the memory trend.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/engine.h"
#include "platform/scene/ref.h"

class Game_administrator;
class Object_kick_money;

namespace platform {
class Settings_store;
}

namespace soak {

// What the rules pay for `base` on a level whose money upgrade is `money_lvl`:
// ceil((1.1 + percent / 100 × (money_lvl − 1)) × base), every step in single precision.
std::int32_t paid_with_bonus(float percent_bonus_money, std::int32_t money_lvl, std::int32_t base);

// What an upgrade button charges at `lvl`: one rise less than its label from level 2 on.
std::int32_t upgrade_charge(std::int32_t price_value, std::int32_t up_price_value,
                            std::int32_t lvl);

// Listens to the class-wide end-of-run event for the audit; lives on the game state's object so
// that it dies with the level.
class End_probe : public platform::Behaviour {
  public:
    struct Raise {
        std::int32_t distance = 0;
        std::int32_t collision_money = 0;
        bool win = false;
    };
    std::vector<Raise> raises;

    void On_end();
};

// Follows one level's run: call before_frame() before each frame is stepped and after_frame()
// after it. Every change of the level's money must be a struck money object paying its money with
// the bonus once, the end of the run paying the distance money once, or an expected purchase.
class Money_audit {
  public:
    // Before the level's first frame, with its game state loaded but not started.
    explicit Money_audit(platform::Engine& engine);

    void before_frame();
    // What failed in the frame just stepped; empty when every change was explained.
    std::vector<std::string> after_frame();
    // An upgrade press in the coming frame that must charge exactly `charge`.
    void expect_purchase(std::int32_t charge);
    // After the run: what failed about its end (it must have ended exactly once).
    std::vector<std::string> finish() const;

    // The level's money when the audit began, and the money paid by the run (objects and
    // distance, without purchases).
    std::int32_t money_at_start() const { return money_at_start_; }
    std::int64_t paid() const { return paid_; }
    std::int32_t index_lvl() const { return index_lvl_; }
    const End_probe* probe() const { return probe_.get(); }

  private:
    struct Tracked_object {
        platform::Ref<Object_kick_money> object;
        std::int32_t money = 0;
        bool active = true;
    };
    Game_administrator* game() const;
    void track_money_objects();

    platform::Engine& engine_;
    platform::Ref<Game_administrator> game_;
    platform::Ref<End_probe> probe_;
    std::int32_t index_lvl_ = 1;
    std::int32_t money_at_start_ = 0;
    std::int32_t money_ = 0;
    std::int32_t collision_money_ = 0;
    std::int64_t paid_ = 0;
    size_t raises_seen_ = 0;
    std::int32_t expected_charge_ = 0;
    bool frame_open_ = false;
    std::map<const Object_kick_money*, Tracked_object> objects_;
};

// What a freshly loaded scene holds; two loads of the same scene must hold the same.
struct Scene_census {
    std::string scene;
    size_t objects = 0;
    size_t components = 0;
    size_t bodies = 0;
    size_t colliders = 0;
    size_t delayed_calls = 0;
    size_t routines = 0;
    size_t end_listeners = 0;

    bool operator==(const Scene_census&) const = default;
    std::string to_string() const;
};

// Counted across every loaded scene and the engine's subsystems.
Scene_census take_census(platform::Engine& engine);

// Keeps the first census of each scene and compares later loads of it.
class Census_book {
  public:
    // A failure naming what differs from the scene's first load, or nothing.
    std::optional<std::string> check(const Scene_census& census);

  private:
    std::map<std::string, Scene_census> first_;
};

// Keys whose value differs between `live` and a fresh store opened on its file, unsaved changes,
// or a file that does not open; empty when the file holds exactly what the game holds.
std::vector<std::string> compare_with_file(const platform::Settings_store& live);

// Heap in use (glibc's allocator: in arenas and mapped) and resident size, in bytes.
struct Memory_sample {
    double heap = 0;
    double resident = 0;
};
Memory_sample sample_memory();

// Memory samples taken at the same point of each run (its scene freshly loaded) and the growth
// per run: the least-squares slope of each sample minus its scene's mean, so that levels of
// different sizes do not read as growth.
class Memory_trend {
  public:
    // Room for `runs` samples made at once, so that the trend's own growth does not show in it.
    void reserve(size_t runs) { samples_.reserve(runs); }
    void add(long long run, const std::string& scene, double bytes);
    // Bytes per run, or nothing until some scene has two samples.
    std::optional<double> slope() const;
    size_t samples() const { return samples_.size(); }

  private:
    struct Sample {
        long long run;
        std::string scene;
        double bytes;
    };
    std::vector<Sample> samples_;
};

}  // namespace soak

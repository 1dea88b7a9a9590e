/*
 * Checks a game run by recomputing its results from observed state and reporting each mismatch as
 * text, with an empty result meaning that nothing failed. The money audit takes its starting
 * figures when built, then needs before_frame() and after_frame() around each stepped frame and
 * finish() at the end; its probe records end-of-run events in between. Each after_frame() moves
 * the baselines that the next frame is measured against. The census, store comparison and memory
 * trend work independently of the audit, on the engine, a settings file and process memory.
 */
#include "soak/soak_checks.h"

#include <malloc.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "core/game_administrator.h"
#include "core/save_storehold.h"
#include "course/object_kick_money.h"
#include "platform/physics/physics_world.h"
#include "platform/store/settings_store.h"

namespace soak {

// The level counts from 1, where only the fixed factor 1.1 applies. With 10 percent at level 3 the
// factor is 1.1 + 0.1 × 2 = 1.3, so a base of 7 gives 9.1 and pays 10. Keep the steps in float:
// another precision can move a product across a whole number, and ceil would then give a different
// amount.
std::int32_t paid_with_bonus(float percent_bonus_money, std::int32_t money_lvl, std::int32_t base) {
    const float share = percent_bonus_money / 100.0f;
    const float levels = static_cast<float>(money_lvl) - 1.0f;
    const float factor = 1.1f + share * levels;
    const float raised = factor * static_cast<float>(base);
    return static_cast<std::int32_t>(std::ceil(raised));
}

std::int32_t upgrade_charge(std::int32_t price_value, std::int32_t up_price_value,
                            std::int32_t lvl) {
    // Levels 1 and 2 both charge the bare price. With price 100 and rise 50, levels 1, 2 and 3
    // charge 100, 100 and 150.
    return price_value + up_price_value * (lvl >= 2 ? lvl - 2 : lvl - 1);
}

// Copies the figures at the moment of the event, so finish() can tell whether the outcome changed
// later. Without a game instance a zeroed record is still added, because the number of records is
// itself checked.
void End_probe::On_end() {
    Game_administrator* game = Game_administrator::Instance();
    Raise r;
    if (game) {
        r.distance = game->Active_distance;
        r.collision_money = game->Collision_money;
        r.win = game->Win_bool;
    }
    raises.push_back(r);
}

// Without an active game state the references stay empty, and after_frame() then reports the state
// as gone.
Money_audit::Money_audit(platform::Engine& engine) : engine_(engine) {
    Game_administrator* g = engine.find_active<Game_administrator>();
    game_.reset(g);
    if (!g) return;
    index_lvl_ = g->Index_lvl;
    // The game state reads this when it starts; a level never played reads 1.
    money_at_start_ =
        Save_Storehold::Know_parameter(Type_parameter_value_int::Money_value, index_lvl_);
    money_ = money_at_start_;
    End_probe& probe = g->object().add_component<End_probe>();
    probe_.reset(&probe);
    Game_administrator::End_game_event().add_listener(&probe, &End_probe::On_end);
    track_money_objects();
}

Game_administrator* Money_audit::game() const {
    return game_.get();
}

// Adds only objects not seen before. Overwriting a known entry would lose the earlier payable
// state that after_frame() compares with.
void Money_audit::track_money_objects() {
    for (const auto& scene : engine_.scenes())
        for (const auto& object : scene->objects())
            for (Object_kick_money* m : object->get_components<Object_kick_money>())
                if (!objects_.contains(m))
                    objects_[m] = {platform::Ref<Object_kick_money>(m), m->Money, m->Active};
}

void Money_audit::before_frame() {
    frame_open_ = true;
    // A freed object's address may come back for a new one: forget the gone ones first.
    std::erase_if(objects_,
                  [](const auto& entry) { return !entry.second.object && !entry.second.active; });
    // Objects that appeared since the last call get their first reading here, before the frame can
    // change them.
    track_money_objects();
}

// Charges add up until after_frame() consumes them, so several purchases may fall in one frame.
void Money_audit::expect_purchase(std::int32_t charge) {
    expected_charge_ += charge;
}

// Builds the expected change from payable objects, end events and purchases, then compares it with
// the real change in both money and collision money.
std::vector<std::string> Money_audit::after_frame() {
    std::vector<std::string> failures;
    Game_administrator* g = game();
    if (!frame_open_) failures.push_back("audit: after_frame() without before_frame()");
    frame_open_ = false;
    if (!g) {
        failures.push_back("the level's game state is gone during its run");
        return failures;
    }
    const std::int32_t money_lvl =
        Save_Storehold::Know_parameter(Type_parameter_value_int::Money_lvl, index_lvl_);
    const float percent = g->Percent_bonus_money;

    std::int64_t expected = 0;
    std::int64_t collision_base = 0;
    // Objects that went away while still unpaid: each may or may not have paid on its way out.
    std::vector<std::int32_t> maybe_paid;
    for (auto& [key, tracked] : objects_) {
        Object_kick_money* m = tracked.object.get();
        if (!m) {
            // Clearing the flag makes a vanished object count in one frame only and lets
            // before_frame() drop its entry.
            if (tracked.active) maybe_paid.push_back(tracked.money);
            tracked.active = false;
            continue;
        }
        // Turning from payable to not payable counts as a strike. The amount is the one recorded
        // before the frame, and collision money grows by it without the bonus.
        if (tracked.active && !m->Active) {
            expected += paid_with_bonus(percent, money_lvl, tracked.money);
            collision_base += tracked.money;
        } else if (!tracked.active && m->Active) {
            failures.push_back("money object '" + m->object().name() + "' became payable again");
        }
        tracked.active = m->Active;
        tracked.money = m->Money;
    }
    const End_probe* probe = probe_.get();
    if (probe) {
        // Only events new since the last frame are added, so the distance money is expected once
        // per event.
        for (size_t i = raises_seen_; i < probe->raises.size(); ++i)
            expected += paid_with_bonus(percent, money_lvl, probe->raises[i].distance);
        if (probe->raises.size() > 1 && raises_seen_ < probe->raises.size())
            failures.push_back("the run ended " + std::to_string(probe->raises.size()) + " times");
        raises_seen_ = probe->raises.size();
    }
    expected -= expected_charge_;

    const std::int64_t change = static_cast<std::int64_t>(g->Money) - money_;
    const std::int64_t collision_change =
        static_cast<std::int64_t>(g->Collision_money) - collision_money_;
    bool explained = false;
    // Each bit of a subset number says whether one vanished object paid, giving at most 1024
    // combinations for ten objects. Above ten only the empty subset is tried, which assumes that
    // none of them paid.
    const size_t options = maybe_paid.size() > 10 ? 1 : size_t{1} << maybe_paid.size();
    for (size_t subset = 0; subset < options && !explained; ++subset) {
        std::int64_t pay = 0, base = 0;
        for (size_t i = 0; i < maybe_paid.size(); ++i)
            if (subset & (size_t{1} << i)) {
                pay += paid_with_bonus(percent, money_lvl, maybe_paid[i]);
                base += maybe_paid[i];
            }
        // One subset must explain both totals. At money level 1, vanished objects worth 7 and 12
        // would pay 8 and 14; with nothing else expected, changes of 14 and 12 fit only the subset
        // holding the second object.
        explained = change == expected + pay && collision_change == collision_base + base;
        if (explained) paid_ += pay;
    }
    if (!explained) {
        std::ostringstream what;
        what << "money changed by " << change << " (collision money by " << collision_change
             << ") where the struck objects, the end of the run and the purchases explain "
             << expected << " (collision money " << collision_base << ")";
        if (!maybe_paid.empty())
            what << ", or more with " << maybe_paid.size() << " removed unpaid objects";
        failures.push_back(what.str());
    }
    // What the rules pay; the money as it is stays the base of the next frame's check.
    paid_ += expected + expected_charge_;
    if (g->Money < 0) failures.push_back("money is negative: " + std::to_string(g->Money));
    const std::int32_t saved =
        Save_Storehold::Know_parameter(Type_parameter_value_int::Money_value, index_lvl_);
    // Before the game state starts it has not read the store yet.
    if (g->started() && saved != g->Money)
        failures.push_back("the store holds money " + std::to_string(saved) +
                           " while the game holds " + std::to_string(g->Money));
    // The baselines move even after a failure, so one unexplained change is not reported again in
    // every later frame.
    money_ = g->Money;
    collision_money_ = g->Collision_money;
    expected_charge_ = 0;
    return failures;
}

// A missing probe counts as zero events and therefore fails the check.
std::vector<std::string> Money_audit::finish() const {
    std::vector<std::string> failures;
    const End_probe* probe = probe_.get();
    const size_t raises = probe ? probe->raises.size() : 0;
    if (raises != 1)
        failures.push_back("the run ended " + std::to_string(raises) + " times, not once");
    const Game_administrator* g = game();
    if (g && probe && raises == 1) {
        if (!g->End_game_bool)
            failures.push_back("the end-of-run event was raised but the run is not over");
        if (g->Win_bool != probe->raises.front().win)
            failures.push_back("the outcome changed after the end of the run");
    }
    return failures;
}

std::string Scene_census::to_string() const {
    std::ostringstream out;
    out << scene << ": " << objects << " objects, " << components << " components, " << bodies
        << " bodies, " << colliders << " colliders, " << delayed_calls << " delayed calls, "
        << routines << " routines, " << end_listeners << " end-of-run listeners";
    return out.str();
}

// The counts cover all loaded scenes, while the name comes from the active one. Building a
// Money_audit adds a component and a listener, so take each census at the same point relative to
// it.
Scene_census take_census(platform::Engine& engine) {
    Scene_census c;
    if (platform::Scene* s = engine.active_scene()) c.scene = s->name();
    c.objects = engine.object_count();
    for (const auto& scene : engine.scenes())
        for (const auto& object : scene->objects()) c.components += object->components().size();
    if (auto* physics = engine.find_subsystem<platform::Physics_world>()) {
        c.bodies = physics->body_count();
        c.colliders = physics->collider_count();
    }
    c.delayed_calls = engine.scheduler().pending_calls();
    c.routines = engine.scheduler().running_routines();
    c.end_listeners = Game_administrator::End_game_event().listener_count();
    return c;
}

// try_emplace leaves an existing entry alone, so later loads are compared with the first and slow
// growth cannot shift the reference.
std::optional<std::string> Census_book::check(const Scene_census& census) {
    auto [it, first] = first_.try_emplace(census.scene, census);
    if (first || it->second == census) return std::nullopt;
    return "scene " + census.scene + " holds other things than at its first load: now " +
           census.to_string() + "; first " + it->second.to_string();
}

std::vector<std::string> compare_with_file(const platform::Settings_store& live) {
    std::vector<std::string> failures;
    if (live.in_memory()) return {"the store is not backed by a file"};
    if (live.has_unsaved_changes())
        failures.push_back("the store holds changes that were not saved");
    // A second store reads the file independently of the values held in memory.
    platform::Settings_store fresh;
    if (!fresh.open(live.path())) {
        failures.push_back("the store file " + live.path().string() + " does not open again");
        return failures;
    }
    using Kind = platform::Settings_store::Kind;
    for (const std::string& key : live.keys()) {
        const Kind kind = live.kind_of(key);
        // The kinds must agree before the values are read with the getter of that kind.
        bool same = fresh.kind_of(key) == kind;
        if (same && kind == Kind::integer) same = fresh.get_int(key) == live.get_int(key);
        if (same && kind == Kind::real) same = fresh.get_float(key) == live.get_float(key);
        if (same && kind == Kind::text) same = fresh.get_string(key) == live.get_string(key);
        if (!same) failures.push_back("the store file holds another value under '" + key + "'");
    }
    // The loop walks only the live keys, so the size comparison is what reveals extra keys in the
    // file.
    if (fresh.size() != live.size())
        failures.push_back("the store file holds " + std::to_string(fresh.size()) +
                           " keys, the game " + std::to_string(live.size()));
    return failures;
}

Memory_sample sample_memory() {
    Memory_sample m;
    const struct mallinfo2 info = mallinfo2();
    // Large blocks that glibc maps separately are not part of uordblks, so hblkhd is added.
    m.heap = static_cast<double>(info.uordblks + info.hblkhd);
    std::ifstream statm("/proc/self/statm");
    long long pages = 0, resident = 0;
    // The first two fields of statm are total and resident size in pages. If they cannot be read,
    // resident stays 0.
    if (statm >> pages >> resident)
        m.resident = static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
    return m;
}

void Memory_trend::add(long long run, const std::string& scene, double bytes) {
    samples_.push_back({run, scene, bytes});
}

// For runs 0 and 2 of one scene at 100 and 120 bytes, and runs 1 and 3 of another at 500 and 520,
// each scene adds 20 to sxy and 2 to sxx. The slope is 40 / 4 = 10 bytes per run, despite the 400
// bytes between the scenes.
std::optional<double> Memory_trend::slope() const {
    std::map<std::string, std::pair<double, int>> by_scene;  // sum and count of bytes, of runs
    std::map<std::string, std::pair<double, int>> runs_by_scene;
    for (const Sample& s : samples_) {
        by_scene[s.scene].first += s.bytes;
        by_scene[s.scene].second += 1;
        runs_by_scene[s.scene].first += static_cast<double>(s.run);
        runs_by_scene[s.scene].second += 1;
    }
    // Within-scene least squares: both the run index and the bytes centred on their scene's mean.
    double sxy = 0, sxx = 0;
    for (const Sample& s : samples_) {
        const auto& [bytes, n] = by_scene[s.scene];
        const double x = static_cast<double>(s.run) - runs_by_scene[s.scene].first / n;
        const double y = s.bytes - bytes / n;
        sxy += x * y;
        sxx += x * x;
    }
    // A scene with a single sample lies on its own mean and adds nothing, so sxx stays 0 until a
    // scene has samples from different runs; this also prevents a division by zero.
    if (sxx <= 0) return std::nullopt;
    return sxy / sxx;
}

}  // namespace soak

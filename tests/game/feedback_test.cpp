// The shipped levels as a player meets them: every event of a scripted run starts its sound on
// the (null) sound device at the effects volume, and the placed kit parts act.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "characters/bullet.h"
#include "characters/health.h"
#include "characters/ps_bullet.h"
#include "core/game_administrator.h"
#include "course/death_zone.h"
#include "course/finish_trigger.h"
#include "course/object_kick_money.h"
#include "course/trampoline.h"
#include "course/wall_finish.h"
#include "course/wall_finish_direction.h"
#include "game/autoplay.h"
#include "game/game_types.h"
#include "hud/interface_administrator.h"
#include "platform/audio/mixer.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_manager.h"
#include "support/asset_folder.h"
#include "support/test_world.h"
#include "utilities/spin.h"

using namespace platform;
using test_support::shipped_assets;
using test_support::Test_world;

namespace {

// Hears one event of one object and writes what it stands for, with the frame.
class Heard : public Behaviour {
  public:
    void Note() { out->push_back({engine().time().frame, what}); }
    struct Entry {
        long long frame;
        std::string what;
    };
    std::vector<Entry>* out = nullptr;
    std::string what;
};

constexpr float k_effects_volume = 0.5f;

struct Run_log {
    std::vector<Heard::Entry> events;  // what happened, with the clip it should start
    std::multimap<long long, Mixer::Start> starts;  // the clips started, by frame
    std::string outcome;
};

// Plays `scene` under the autoplay (and `script` on top) with the effects volume at a half,
// and notes every event and every clip that started.
Run_log play(const char* scene, float aim, Input_script script = {}) {
    Test_world world;
    world.store().set_float("Sound_effect", k_effects_volume);
    Engine& engine = world.engine();
    engine.subsystem<Screen>().set_size(1280, 720);
    auto& scenes = engine.subsystem<Scene_manager>();
    EXPECT_TRUE(scenes.configure(game_registry(), Asset_paths(shipped_assets())).empty());
    auto& mixer = engine.subsystem<Mixer>();
    mixer.set_record_starts(true);
    EXPECT_TRUE(scenes.load_scene_now(scene));
    world.step_frames(1);

    Run_log log;
    Scene_object& ears = world.object("Ears");
    auto hear = [&](Event& event, std::string what) {
        auto& h = ears.add_component<Heard>();
        h.out = &log.events;
        h.what = std::move(what);
        event.add_listener(&h, &Heard::Note);
    };
    for (auto* t : engine.find_all_active<Trampoline>()) hear(t->Push_event, "trampoline");
    for (auto* w : engine.find_all_active<Wall_finish>())
        if (!w->get_component<Death_zone>()) hear(w->Stop_event, "wall");
    for (auto* w : engine.find_all_active<Wall_finish_direction>()) hear(w->Throw_event, "boost");
    for (auto* z : engine.find_all_active<Death_zone>()) hear(z->Kill_event, "fall");
    for (auto* m : engine.find_all_active<Object_kick_money>()) {
        // A coin (a spinning disc) rings; a crate or a block, worth more, rings deeper.
        hear(m->Pay_event, m->object().get_component_in_children<Spin>() ? "coin" : "coin_big");
    }
    for (auto* f : engine.find_all_active<Finish_trigger>()) hear(f->Event, "finish");
    for (auto* p : engine.find_all_active<PS_bullet>()) hear(p->Impact_event, "impact");
    // The figure is still asleep: its healths are found among the inactive too.
    Scene_object* figure = find_by_path(*engine.active_scene(), "Figure");
    if (figure)
        for (Health* h : figure->get_components_in_children<Health>(true)) hear(h->Hit_event, "hit");
    for (auto* h : engine.find_all_active<Health>()) hear(h->Hit_event, "hit");

    Interface_administrator* ui = Interface_administrator::Instance();
    std::vector<std::pair<Ref<Scene_object>, std::string>> shown;
    for (auto& b : ui->Shot_effect) shown.emplace_back(b, "shot");
    for (auto& b : ui->Super_Shot_effect) shown.emplace_back(b, "super_shot");
    shown.emplace_back(ui->Canvas_game_wins, "win");
    shown.emplace_back(ui->Canvas_game_lose, "lose");
    std::map<Scene_object*, bool> was;
    for (auto& [o, what] : shown) was[o.get()] = o->active_self();

    if (!script.empty()) engine.subsystem<Input>().set_script(script);
    Autoplay_settings settings;
    settings.aim = aim;
    Autoplay player(engine, settings);
    std::set<Bullet*> bullets;
    // The clips started and the objects shown in the frame just stepped.
    auto log_frame = [&] {
        const long long now = engine.time().frame;
        for (auto& s : mixer.take_starts()) log.starts.emplace(now, s);
        for (auto& [o, what] : shown) {
            if (o && o->active_self() && !was[o.get()]) log.events.push_back({now, what});
            was[o.get()] = o && o->active_self();
        }
    };
    for (int frame = 0; frame < 60 * 60 && !player.done(); ++frame) {
        player.before_frame();
        world.step_frames(1);
        log_frame();
        // Bullets come from a pool as the turret fires: hear each one once.
        for (Bullet* b : engine.find_all_active<Bullet>())
            if (bullets.insert(b).second) hear(b->Impact_event, "impact");
    }
    // The win canvas follows the end by 2.8 s, after the results panel may have finished.
    for (int frame = 0; frame < 60 * 4; ++frame) {
        world.step_frames(1);
        log_frame();
    }
    log.outcome = player.figures().outcome;
    return log;
}

// Which event of a run came without its clip, or with its clip louder than the effects volume.
std::vector<std::string> silent_events(const Run_log& log) {
    std::vector<std::string> silent;
    for (const auto& e : log.events) {
        bool heard = false;
        auto [from, to] = log.starts.equal_range(e.frame);
        for (auto it = from; it != to; ++it)
            if (it->second.clip == e.what && it->second.volume > 0 &&
                it->second.volume <= k_effects_volume + 1e-6f)
                heard = true;
        if (!heard) silent.push_back(e.what + " at frame " + std::to_string(e.frame));
    }
    return silent;
}

std::set<std::string> kinds(const Run_log& log) {
    std::set<std::string> out;
    for (const auto& e : log.events) out.insert(e.what);
    return out;
}

TEST(Feedback, EveryEventOfAScriptedRunStartsItsClipAtTheEffectsVolume) {
    struct Case {
        const char* scene;
        float aim;
        // Events the run must show at least once, so that the check is not empty.
        std::set<std::string> expected;
        bool shoot = false;
    };
    // Golden runs: the aims are picked for what the runs meet on the shipped courses; a change of
    // a course, the cannon or the physics may call for other aims.
    const Case cases[] = {
        {"Level_1", -0.13f,
         {"super_shot", "coin", "coin_big", "trampoline", "wall", "finish", "win"}},
        {"Level_1", -0.5f, {"shot", "coin", "fall", "hit", "lose"}},
        {"Level_1", -0.33f, {"super_shot", "coin", "trampoline", "wall", "boost", "lose"}},
        {"Level_combat", -0.3f, {"super_shot", "hit", "lose"}},
        {"Level_combat", 0.4f, {"shot", "hit", "impact", "lose"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " at aim " + std::to_string(c.aim));
        Input_script script;
        if (c.shoot) script.tap(200, "Shoot_button");
        Run_log log = play(c.scene, c.aim, script);
        EXPECT_EQ(silent_events(log), std::vector<std::string>{});
        const std::set<std::string> had = kinds(log);
        for (const auto& e : c.expected) EXPECT_TRUE(had.count(e)) << "no " << e << " in the run";
        bool aim_heard = false;
        for (auto& [frame, s] : log.starts) aim_heard |= s.clip == "aim";
        EXPECT_TRUE(aim_heard) << "the aim starts with its sound";
        if (c.shoot) {
            bool gun = false;
            for (auto& [frame, s] : log.starts) gun |= s.clip == "gunshot";
            EXPECT_TRUE(gun) << "the shoot button fires with a bang";
        }
    }
}

}  // namespace

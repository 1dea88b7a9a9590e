/*
 * Builds the named scenes one after another, has the registry's level rules judge them and, on
 * request, lets the autoplay play the levels that show no problems. validate_levels drives this:
 * it builds a scene under a Quiet_session, prints the problems and hands the level to play_level,
 * which goes through level_play_tries until play_once brings back a win. Quiet_session swaps the
 * current store, analytics and log setting, so sessions must end in the reverse order of their
 * start, and an Engine belongs inside one.
 */
#include "commands/level_validation.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <sstream>

#include "platform/app/analytics.h"
#include "platform/base/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/type_registry.h"
#include "platform/store/settings_store.h"

namespace platform {

namespace {

// A store in memory and no analytics for one build or run, so that checking a level neither
// reads a player's progress nor leaves any behind; the log keeps off stderr meanwhile (the
// levels' own notes are not the validation's output).
class Quiet_session {
  public:
    // Members are initialized in the order of their declaration, so store_ is complete before its
    // address becomes the current store. Each setter returns the earlier value, which is kept for
    // the destructor.
    Quiet_session()
        : previous_store_(set_current_settings(&store_)),
          previous_analytics_(set_current_analytics(nullptr)),
          previous_stderr_(set_log_to_stderr(false)) {}
    // The body runs before the members are destroyed, so store_ is no longer the current store
    // when it goes away.
    ~Quiet_session() {
        set_log_to_stderr(previous_stderr_);
        set_current_analytics(previous_analytics_);
        set_current_settings(previous_store_);
    }
    // A copy would put the saved state back a second time, when it may be out of date.
    Quiet_session(const Quiet_session&) = delete;
    Quiet_session& operator=(const Quiet_session&) = delete;

  private:
    Settings_store store_;
    Settings_store* previous_store_;
    Analytics* previous_analytics_;
    bool previous_stderr_;
};

struct Run_result {
    int code = 0;
    std::string line;  // what the autoplay printed
    bool won() const { return line.find("\"outcome\":\"win\"") != std::string::npos; }
    // The distance of its figures line, or -1.
    int distance() const {
        // The key must stand directly before the number. atoi stops at the first character that
        // does not fit an integer, so "distance":212.5 gives 212.
        const std::string key = "\"distance\":";
        const size_t at = line.find(key);
        return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + key.size());
    }
};

// Each try has its own store, engine and scene, so it does not start from what the last run left
// in them. The session is declared before the engine and so outlives it: the engine is destroyed
// while the scratch store is still current.
Run_result play_once(const Type_registry& registry, const Asset_paths& assets,
                     const std::string& scene, const Level_try& t,
                     const Autoplay_driver& autoplay) {
    Quiet_session quiet;
    Engine engine;
    // Seeded before the scene loads, so that numbers drawn from this source during loading repeat
    // too.
    engine.random().set_seed(t.seed);
    Scene_manager& scenes = engine.subsystem<Scene_manager>();
    Run_result r;
    // The scene is loaded only when configure reported no errors; either failure ends the try
    // before the autoplay is called.
    if (!scenes.configure(registry, assets).empty() || !scenes.load_scene_now(scene)) {
        r.code = k_exit_failure;
        return r;
    }
    App_options o;
    o.autoplay = true;
    o.aim = t.aim;
    o.steer = t.steer;
    std::ostringstream out, said;  // what the autoplay says goes into the message via its code
    r.code = autoplay(engine, o, out, said);
    r.line = out.str();
    return r;
}

// The classic locale keeps the decimal point whatever the global locale is, and the stream's six
// significant digits print the float nearest 0.1 as 0.1.
std::string aim_text(float aim) {
    std::ostringstream s;
    s.imbue(std::locale::classic());
    s << aim;
    return s.str();
}

// Nothing when some try wins a run of `scene`; else what went wrong.
std::optional<std::string> play_level(const Type_registry& registry, const Asset_paths& assets,
                                      const std::string& scene, const Autoplay_driver& autoplay) {
    int farthest = -1;
    const std::vector<Level_try>& tries = level_play_tries();
    for (const Level_try& t : tries) {
        Run_result r = play_once(registry, assets, scene, t, autoplay);
        const std::string how = "at aim " + aim_text(t.aim) + (t.steer ? " with steering" : "") +
                                " (seed " + std::to_string(t.seed) + ")";
        // A timeout or failure ends the check of this level at once; only a run that ended with
        // k_exit_ok and did not win leads to the next try. The timeout is tested first because the
        // general test below would catch it too.
        if (r.code == k_exit_autoplay_timeout)
            return "the autoplay's run " + how +
                   " did not end in time: the figure neither finished nor came to rest";
        if (r.code != k_exit_ok)
            return "the autoplay could not play it " + how + " (exit code " +
                   std::to_string(r.code) + ")";
        if (r.won()) return std::nullopt;
        // Stays at -1 when no lost run printed a distance.
        farthest = std::max(farthest, r.distance());
    }
    return "no aim wins it at upgrade level 1: " + std::to_string(tries.size()) +
           " runs at aims from -1 to 1, with and without steering, seeds 1 to " +
           std::to_string(tries.back().seed) + ", all lost (the farthest reached distance " +
           std::to_string(farthest) + ")";
}

}  // namespace

// Built once, on the first call, so the reference stays valid. Each seed has 21 aims with two
// steering choices, 42 runs, and three seeds make 126. Step 3 gives 2 tenths, aim 0.2; step 4
// gives -2 tenths, aim -0.2. Seeds rise through the list, which play_level relies on when its
// message takes the highest seed from the last entry.
const std::vector<Level_try>& level_play_tries() {
    static const std::vector<Level_try> tries = [] {
        std::vector<Level_try> out;
        for (std::uint64_t seed = 1; seed <= 3; ++seed)
            for (int step = 0; step <= 20; ++step) {
                // 0, 0.1, -0.1, 0.2, -0.2, ... 1, -1: the middle (the super shot's) first.
                const int tenths = (step + 1) / 2 * (step % 2 ? 1 : -1);
                if (step > 0 && tenths == 0) continue;
                for (bool steer : {false, true})
                    out.push_back({seed, static_cast<float>(tenths) / 10.0f, steer});
            }
        return out;
    }();
    return tries;
}

Level_validation validate_levels(const Type_registry& registry, const Asset_paths& assets,
                                 const std::vector<std::string>& scenes, bool play,
                                 const Autoplay_driver& autoplay, std::ostream& err) {
    Level_validation v;
    const Level_rules& rules = registry.level_rules();
    // Without level rules no scene can be called a level, so the counts stay at zero.
    if (!rules) return v;
    for (const std::string& name : scenes) {
        const std::string file = assets.scene_file(name).string();
        Level_check check;
        {
            // The block ends this session and its engine before play_level opens its own, and
            // restores the log setting before problems are printed.
            Quiet_session quiet;
            Engine engine;
            Scene_manager& manager = engine.subsystem<Scene_manager>();
            if (!manager.configure(registry, assets).empty() || !manager.load_scene_now(name))
                continue;  // its read errors are reported already
            for (const auto& scene : engine.scenes())
                if (scene->name() == name) check = rules(*scene, file);
        }
        if (!check.is_level) continue;
        ++v.levels;
        for (const Load_error& e : check.problems) err << "error: " << e.to_string() << "\n";
        v.errors += check.problems.size();
        // A level skipped here still counts in levels, but not in played.
        if (!play || !check.problems.empty() || !autoplay) continue;

        // Losing every try adds one error for the level, not one per run.
        if (std::optional<std::string> fault = play_level(registry, assets, name, autoplay)) {
            err << "error: " << file << ": " << *fault << "\n";
            ++v.errors;
        } else {
            ++v.played;
        }
    }
    return v;
}

}  // namespace platform

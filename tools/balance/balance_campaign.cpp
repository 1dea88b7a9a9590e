/*
 * Simulates players who work through a list of levels and reports what it took them.
 * play_campaigns deals campaign numbers out to threads; each play_campaign sets up its own store
 * and calls play_one for every run with a new engine, so money and upgrades pass from run to run
 * through the store. Aims, steering and engine seeds derive from the seed, the campaign number,
 * the level's position and the run number, so the thread count has no part in them. Each result
 * holds one entry per listed level, and the table and plot match the two by index.
 */
#include "balance/balance_campaign.h"

#include <algorithm>
#include <atomic>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <thread>

#include "balance/balance_table.h"
#include "core/game_administrator.h"
#include "core/save_storehold.h"
#include "core/upgrade_button.h"
#include "game/autoplay.h"
#include "launch/cannon.h"
#include "platform/app/analytics.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/settings_store.h"

namespace balance {

namespace {

using P = Type_parameter_value_int;

// One campaign's store, current on this thread while it lives; no analytics.
class Campaign_user_data {
public:
    // The setters return what was current before, which is kept so that the destructor can put it
    // back and uses can nest.
    Campaign_user_data() {
        previous_store_ = platform::set_current_settings(&store_);
        previous_analytics_ = platform::set_current_analytics(nullptr);
    }
    ~Campaign_user_data() {
        platform::set_current_analytics(previous_analytics_);
        platform::set_current_settings(previous_store_);
    }
    // The thread's current store is the address of `store_`, so the object must stay where it is;
    // a copy would also restore the previous store a second time.
    Campaign_user_data(const Campaign_user_data&) = delete;
    Campaign_user_data& operator=(const Campaign_user_data&) = delete;

private:
    platform::Settings_store store_;
    platform::Settings_store* previous_store_ = nullptr;
    platform::Analytics* previous_analytics_ = nullptr;
};

// A pure mixing function: neighbouring inputs such as bits + 1 and bits + 2 give unrelated
// outputs, and distinct inputs never collide, as each step can be undone. Having no state, it can
// be called from all threads.
std::uint64_t splitmix64(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// Maps the top 53 bits, as many as a double holds exactly, to 0 up to but not including 1. Callers
// rely on the open upper end.
double unit(std::uint64_t bits) {
    return static_cast<double>(bits >> 11) * (1.0 / 9007199254740992.0);
}

// The aim of a shot inside (well within, as the autoplay fires within 0.02 of it) or outside
// the window of half-width `window`, uniform over that part of the bar.
float aim_for(bool inside, float window, double u, double side) {
    const float margin = 0.03f;
    if (inside) {
        // With a window of 0.2 the half-width is 0.17, so u = 0.75 gives 0.085. A window narrower
        // than the margin leaves 0, the exact centre.
        const float half = std::max(window - margin, 0.0f);
        return static_cast<float>((u * 2 - 1) * half);
    }
    const float from = window + margin;
    // Once the self-balancing window covers the bar there is nothing to miss: anywhere will do.
    if (from >= 1.0f) return static_cast<float>(u * 2 - 1);
    // With a window of 0.2 the misses start at 0.23, so u = 0.5 gives 0.23 + 0.5 * 0.77 = 0.615;
    // `side` then picks the left or right half of the bar.
    const float a = from + static_cast<float>(u) * (1.0f - from);
    return side < 0.5 ? -a : a;
}

// Returns the first match over all loaded scenes, or null when there is none, in which case
// buy_upgrades buys nothing. The engine's scene keeps ownership of the button.
Upgrade_button* button_for(platform::Engine& engine, P parameter) {
    for (const auto& scene : engine.scenes())
        for (const auto& object : scene->objects())
            for (Upgrade_button* b : object->get_components<Upgrade_button>())
                if (b->Type_parameter == parameter) return b;
    return nullptr;
}

// After a run: buys upgrades through the level's own buttons while the money lasts, the
// lower of the two upgrade levels first (power on a tie).
void buy_upgrades(platform::Engine& engine, int index_lvl) {
    Game_administrator* game = engine.find_active<Game_administrator>();
    Upgrade_button* power = button_for(engine, P::Power_lvl);
    Upgrade_button* money = button_for(engine, P::Money_lvl);
    if (!game || !power || !money) return;
    // The stored level is copied into the button before the press, so a rise of `Lvl` across
    // Pressing() is the sign that the purchase went through.
    auto press = [&](Upgrade_button* b) {
        b->Index_lvl = index_lvl;
        b->Lvl = Save_Storehold::Know_parameter(b->Type_parameter, index_lvl);
        const int before = b->Lvl;
        b->Pressing();
        return b->Lvl > before;
    };
    // Ends when neither button can buy; the bound of 100 rounds keeps a button that always reports
    // success from looping forever.
    for (int guard = 0; guard < 100; ++guard) {
        // Both levels are read again each round, as the last purchase changed one. At power 2,
        // money 1 the money button goes first; once that is bought they tie at 2 and power is
        // next.
        const int p = Save_Storehold::Know_parameter(P::Power_lvl, index_lvl);
        const int m = Save_Storehold::Know_parameter(P::Money_lvl, index_lvl);
        Upgrade_button* first = p <= m ? power : money;
        Upgrade_button* second = p <= m ? money : power;
        // The second button is pressed only if the first bought nothing, so a round makes one
        // purchase at most.
        if (!press(first) && !press(second)) return;
    }
}

// `played` tells a run that could not be loaded, which leaves all three false, from one that was
// played and lost.
struct Run_outcome {
    bool played = false;
    bool win = false;
    bool super_shot = false;
};

// Plays one run from loading to purchases. `bits` decides everything drawn here: it seeds the
// engine, and bits + 1 to bits + 4 give the window choice, the place within it, the side and the
// steering. A new draw needs an offset of its own, or it would be tied to an existing one.
Run_outcome play_one(const platform::Type_registry& registry, const platform::Asset_paths& assets,
                     const std::string& scene, int index_lvl, const Player_profile& profile,
                     std::uint64_t bits) {
    platform::Engine engine;
    engine.random().set_seed(splitmix64(bits) & 0x7fffffffull);
    auto& scenes = engine.subsystem<platform::Scene_manager>();
    if (!scenes.configure(registry, assets).empty() || !scenes.load_scene_now(scene)) return {};
    constexpr float k_frame = 1.0f / 60.0f;
    engine.step_frame(k_frame);  // the cannon starts and widens its window
    Cannon* cannon = engine.find_active<Cannon>();
    // Read after the first frame, since the window is not final before the cannon has started.
    // Without a cannon it is 0, and an inside shot then aims at the centre.
    const float window = cannon ? cannon->Super_Shot_Range : 0.0f;
    Autoplay_settings settings;
    // As unit() stays below 1, a share of 1.0 is met every time and a share of 0.0 never.
    const bool inside = unit(splitmix64(bits + 1)) < profile.in_window_share;
    settings.aim = aim_for(inside, window, unit(splitmix64(bits + 2)), unit(splitmix64(bits + 3)));
    settings.steer = unit(splitmix64(bits + 4)) < profile.steer_share;
    Autoplay player(engine, settings);
    while (!player.done()) {
        player.before_frame();
        engine.step_frame(k_frame);
    }
    Run_figures figures = player.figures();
    // The upgrade buttons are objects of this engine's scene, so the purchases have to be made
    // before the engine goes out of scope.
    buy_upgrades(engine, index_lvl);
    return {true, figures.outcome == "win", figures.super_shot};
}

}  // namespace

// The numbers are the window share and the steering share: "skilled" puts about 8 shots in 10
// inside the window and steers in every run. A new profile also has to be added to profile_names
// and to the messages that list the names.
std::optional<Player_profile> profile_named(const std::string& name) {
    if (name == "skilled") return Player_profile{name, 0.8, 1.0};
    if (name == "casual") return Player_profile{name, 0.5, 0.3};
    if (name == "miss-only") return Player_profile{name, 0.0, 0.0};
    return std::nullopt;
}

std::vector<std::string> profile_names() {
    return {"skilled", "casual", "miss-only"};
}

int Campaign_result::total_runs() const {
    int runs = 0;
    for (const auto& l : levels) runs += l.runs;
    return runs;
}

int Campaign_result::super_shots() const {
    int n = 0;
    for (const auto& l : levels) n += l.super_shots;
    return n;
}

std::vector<std::string> campaign_levels(const platform::Type_registry& registry,
                                         const platform::Asset_paths& assets, std::ostream& err) {
    // A scratch store stands in while the scenes load, and the caller's comes back on every
    // return.
    Campaign_user_data user_data;
    platform::Engine engine;
    auto& scenes = engine.subsystem<platform::Scene_manager>();
    if (!scenes.configure(registry, assets).empty()) {
        err << "ragshot-balance: the build list " << assets.build_file().string()
            << " is broken (see the errors above)\n";
        return {};
    }
    std::vector<std::string> levels;
    for (const std::string& name : scenes.build_list().names()) {
        // A scene that fails to load is passed over and does not end the search; menus and the
        // like drop out below for want of a game state or a cannon.
        if (!scenes.load_scene_now(name)) continue;
        if (engine.find_active<Game_administrator>() && engine.find_active<Cannon>())
            levels.push_back(name);
    }
    return levels;
}

// Runs the levels one after another on one store, which is declared first so that it outlives
// every engine created below.
Campaign_result play_campaign(const platform::Type_registry& registry,
                              const platform::Asset_paths& assets,
                              const std::vector<std::string>& levels,
                              const Player_profile& profile, const Campaign_settings& settings,
                              int index) {
    Campaign_user_data user_data;
    Campaign_result result;
    // The profile takes no part, so campaign 3 of "skilled" and campaign 3 of "casual" get the
    // same draws and differ only in how their shares turn them into shots.
    const std::uint64_t base = splitmix64(settings.seed) ^ (static_cast<std::uint64_t>(index) << 20);
    int level_number = 0;
    for (const std::string& scene : levels) {
        ++level_number;
        Level_campaign level;
        level.scene = scene;
        // The level's number for its saved values is its game state's, read on the first run.
        int index_lvl = level_number;
        {
            // A throwaway engine, used only to look up the number under which the level's values
            // are saved. If the scene or its game state is missing, the level's 1-based position
            // in the list serves instead.
            platform::Engine probe;
            auto& scenes = probe.subsystem<platform::Scene_manager>();
            if (scenes.configure(registry, assets).empty() && scenes.load_scene_now(scene))
                if (auto* game = probe.find_active<Game_administrator>()) index_lvl = game->Index_lvl;
        }
        // With a cap of 40, a win on the 7th run ends the level with `runs` at 7 and 7 entries in
        // the money curve.
        while (!level.won && level.runs < settings.max_runs_per_level) {
            // The two multipliers keep level and run apart: level 1, run 2 adds 1015841, while
            // level 2, run 0 adds 2000006. `level_number` counts within the given list, so a
            // filter that moves a level changes its draws.
            const std::uint64_t bits =
                splitmix64(base + static_cast<std::uint64_t>(level_number) * 1000003ull +
                           static_cast<std::uint64_t>(level.runs) * 7919ull);
            Run_outcome run = play_one(registry, assets, scene, index_lvl, profile, bits);
            // A run that could not be loaded is not counted, and trying again would load the same
            // scene, so the level is left.
            if (!run.played) break;
            ++level.runs;
            level.won = run.win;
            level.super_shots += run.super_shot ? 1 : 0;
            level.money_curve.push_back(Save_Storehold::Know_parameter(P::Money_value, index_lvl));
        }
        level.money_left = Save_Storehold::Know_parameter(P::Money_value, index_lvl);
        level.power_lvl = Save_Storehold::Know_parameter(P::Power_lvl, index_lvl);
        level.money_lvl = Save_Storehold::Know_parameter(P::Money_lvl, index_lvl);
        // Added even if no run was played, so that entry l of the result belongs to entry l of
        // `levels`.
        result.levels.push_back(std::move(level));
    }
    return result;
}

std::vector<Campaign_result> play_campaigns(const platform::Type_registry& registry,
                                            const platform::Asset_paths& assets,
                                            const std::vector<std::string>& levels,
                                            const Player_profile& profile,
                                            const Campaign_settings& settings) {
    // Sized up front so that threads write to separate elements without a lock, and so that
    // element i is campaign i, whichever thread played it.
    std::vector<Campaign_result> results(static_cast<size_t>(settings.campaigns));
    std::atomic<int> next{0};
    auto work = [&] {
        // Taking the old value while incrementing is one atomic step, so no two threads get the
        // same campaign.
        for (int i = next++; i < settings.campaigns; i = next++)
            results[static_cast<size_t>(i)] =
                play_campaign(registry, assets, levels, profile, settings, i);
    };
    // The core count may be reported as 0 when it is unknown, hence the floor of 1.
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int threads =
        std::min(settings.threads > 0 ? settings.threads : cores, settings.campaigns);
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread works too: 8 threads asked for with 3 campaigns make
    // 3, of which 2 are started here. All are joined before `results` is returned.
    for (int t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
    return results;
}

namespace {

std::string fixed(double v, int digits = 1) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(digits) << v;
    return s.str();
}

// Takes a share, not a percentage: 0.25 becomes "25.0%".
std::string percent(double share) {
    return fixed(share * 100) + "%";
}

}  // namespace

void print_campaign_table(const Player_profile& profile, const std::vector<std::string>& levels,
                          const std::vector<Campaign_result>& campaigns, std::ostream& out) {
    out << "Profile " << profile.name << ": " << campaigns.size() << " campaigns (shots inside "
        << "the window " << percent(profile.in_window_share) << ", steering "
        << percent(profile.steer_share) << ")\n\n";
    out << "| Level | Runs to the win: mean, median (p10 to p90) | Won | Super shots | Money "
           "left: mean | Power, money level left: mean |\n";
    out << "|---|---|---|---|---|---|\n";
    for (size_t l = 0; l < levels.size(); ++l) {
        std::vector<int> runs;
        long long won = 0, supers = 0, shots = 0;
        double money = 0, power = 0, money_lvl = 0;
        for (const auto& c : campaigns) {
            if (l >= c.levels.size()) continue;
            const Level_campaign& lc = c.levels[l];
            // A level that was given up adds its runs as well, so the run columns cover all
            // campaigns, and "Won" shows how many of them ended in a win.
            runs.push_back(lc.runs);
            won += lc.won ? 1 : 0;
            supers += lc.super_shots;
            shots += lc.runs;
            money += lc.money_left;
            power += lc.power_lvl;
            money_lvl += lc.money_lvl;
        }
        // At least 1, so that the means below come out as 0 instead of dividing by zero when there
        // are no campaigns.
        const double n = std::max<double>(1, static_cast<double>(runs.size()));
        const Distribution d = describe(runs);
        out << "| " << levels[l] << " | " << fixed(d.mean) << ", " << fixed(d.median) << " ("
            << fixed(d.p10) << " to " << fixed(d.p90) << ") | " << won << "/" << runs.size()
            << " | " << percent(shots ? static_cast<double>(supers) / static_cast<double>(shots) : 0)
            << " | " << fixed(money / n, 0) << " | " << fixed(power / n) << ", "
            << fixed(money_lvl / n) << " |\n";
    }
    std::vector<int> totals;
    long long supers = 0, shots = 0;
    for (const auto& c : campaigns) {
        totals.push_back(c.total_runs());
        supers += c.super_shots();
        shots += c.total_runs();
    }
    const Distribution t = describe(totals);
    out << "\nWhole campaign: " << fixed(t.mean) << " runs on average, median " << fixed(t.median)
        << " (" << t.min << " to " << t.max << "); super shots "
        << percent(shots ? static_cast<double>(supers) / static_cast<double>(shots) : 0) << ".\n";
    // The money curve: the mean money a level holds after its n-th run, over the campaigns that
    // played that many runs there.
    out << "\nMoney held after run 1, 2, 3, ... (mean):\n\n";
    for (size_t l = 0; l < levels.size(); ++l) {
        out << "- " << levels[l] << ":";
        // Shows ten runs at most. If one campaign won after 1 run and another after 3, run 1
        // averages both, while runs 2 and 3 show the second alone.
        for (size_t r = 0; r < 10; ++r) {
            double sum = 0;
            int n = 0;
            for (const auto& c : campaigns)
                if (l < c.levels.size() && r < c.levels[l].money_curve.size()) {
                    sum += c.levels[l].money_curve[r];
                    ++n;
                }
            // Curves have no gaps, so once no campaign reached run r, none reached a later one
            // either.
            if (n == 0) break;
            out << " " << fixed(sum / n, 0);
        }
        out << "\n";
    }
    out << "\n";
}

void write_campaign_csv(const Player_profile& profile,
                        const std::vector<Campaign_result>& campaigns, std::ostream& out,
                        bool header) {
    // Written on request only, so that several profiles can share one file under a single header.
    // The campaign column counts from 0 and is the index that play_campaign took.
    if (header) out << "profile,campaign,level,runs,won,super_shots,money_left,power_lvl,money_lvl\n";
    for (size_t c = 0; c < campaigns.size(); ++c)
        for (const auto& l : campaigns[c].levels)
            out << profile.name << "," << c << "," << l.scene << "," << l.runs << ","
                << (l.won ? 1 : 0) << "," << l.super_shots << "," << l.money_left << ","
                << l.power_lvl << "," << l.money_lvl << "\n";
}

void write_campaign_plot(const std::vector<std::string>& levels,
                         const std::vector<std::pair<Player_profile, std::vector<Campaign_result>>>&
                             profiles,
                         std::ostream& out) {
    const double w = 720, h = 400, left = 60, right = 140, top = 30, bottom = 60;
    // Starts at 1 so that the vertical scale has a height even if every mean is 0.
    double most = 1;
    std::vector<std::vector<double>> means;
    for (const auto& [profile, campaigns] : profiles) {
        std::vector<double> m(levels.size(), 0);
        for (size_t l = 0; l < levels.size(); ++l) {
            double sum = 0;
            for (const auto& c : campaigns)
                if (l < c.levels.size()) sum += c.levels[l].runs;
            m[l] = campaigns.empty() ? 0 : sum / static_cast<double>(campaigns.size());
            most = std::max(most, m[l]);
        }
        means.push_back(std::move(m));
    }
    // The plot area is 520 wide, so 3 levels stand 260 apart at x = 60, 320 and 580. A single
    // level has no gap to divide by and sits at the left edge.
    const double step = levels.size() > 1 ? (w - left - right) / static_cast<double>(levels.size() - 1) : 0;
    auto x = [&](size_t l) { return left + step * static_cast<double>(l); };
    // SVG's y grows downwards, hence the 1 minus. The scale ends 10% above the highest mean: with
    // `most` at 10, 0 lies at y = 340, 5.5 at 185 and 11 at the top, 30.
    auto y = [&](double v) { return top + (h - top - bottom) * (1 - v / (most * 1.1)); };
    const char* colours[] = {"#2e7d32", "#1565c0", "#c62828", "#6a1b9a"};
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h
        << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
        << "<text x=\"" << left << "\" y=\"18\">Runs to the win per level (mean over the "
           "campaigns)</text>\n";
    out << "<line x1=\"" << left << "\" y1=\"" << y(0) << "\" x2=\"" << w - right << "\" y2=\""
        << y(0) << "\" stroke=\"#888\"/>\n";
    for (int tick = 0; tick <= 4; ++tick) {
        const double v = most * 1.1 * tick / 4;
        out << "<text x=\"" << left - 8 << "\" y=\"" << y(v) + 4 << "\" text-anchor=\"end\">"
            << fixed(v) << "</text>\n";
    }
    for (size_t l = 0; l < levels.size(); ++l)
        out << "<text x=\"" << x(l) << "\" y=\"" << h - bottom + 20
            << "\" text-anchor=\"middle\">" << levels[l] << "</text>\n";
    for (size_t p = 0; p < profiles.size(); ++p) {
        // Colours repeat from the fifth profile on. `means` was filled in the order of `profiles`,
        // so p fits both.
        const char* colour = colours[p % 4];
        out << "<polyline fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"2\" points=\"";
        for (size_t l = 0; l < levels.size(); ++l) out << x(l) << "," << y(means[p][l]) << " ";
        out << "\"/>\n";
        for (size_t l = 0; l < levels.size(); ++l)
            out << "<circle cx=\"" << x(l) << "\" cy=\"" << y(means[p][l]) << "\" r=\"3\" fill=\""
                << colour << "\"/>\n";
        out << "<text x=\"" << w - right + 10 << "\" y=\"" << top + 20 + 18 * static_cast<double>(p)
            << "\" fill=\"" << colour << "\">" << profiles[p].first.name << "</text>\n";
    }
    out << "</svg>\n";
}

}  // namespace balance

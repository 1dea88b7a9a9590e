/*
 * Plays many randomly planned headless runs one after another in a single engine, checking money,
 * saves, live objects and heap growth as it goes. run_soak() turns the arguments into Options, and
 * Soak::run() prepares the folders, the engine and the list of levels. For each index, plan() then
 * draws a setup from the master seed and play() carries it out. The runs share the engine and the
 * save store, so whatever one leaves behind meets the next. A failed check is reported and counted
 * without stopping the soak, and the total decides the exit code at the end.
 */
#include "soak/soak_app.h"

#include <chrono>
#include <filesystem>
#include <iomanip>
#include <map>
#include <ostream>
#include <random>
#include <sstream>

#include "core/game_administrator.h"
#include "core/save_storehold.h"
#include "core/upgrade_button.h"
#include "game/autoplay.h"
#include "game/levels.h"
#include "hud/end_game_ui.h"
#include "hud/interface_administrator.h"
#include "launch/cannon.h"
#include "commands/app_commands.h"
#include "platform/app/command_line.h"
#include "platform/base/log.h"
#include "platform/app/user_data.h"
#include "platform/input/input.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/ui_system.h"
#include "scenes/scene_hand_off.h"
#include "soak/soak_checks.h"

namespace soak {

namespace {

// Every frame is stepped by this fixed amount rather than by the wall clock, so the speed of the
// machine does not change the step.
constexpr float k_frame = 1.0f / 60.0f;
// Game seconds that a scene change, or the end canvas after the run, may take at most.
constexpr double k_wait_seconds = 60;
// Failures kept per run: a broken invariant tends to repeat every frame.
constexpr size_t k_failures_per_run = 8;
// The finger that presses the upgrade buttons (the autoplay uses 1 and 2).
constexpr int k_pointer = 3;

struct Options {
    bool help = false;
    int runs = 0;
    // Negative means no seed was given, and run() then draws one. The parser refuses negative
    // numbers, so a user cannot enter this mark.
    long long seed = -1;
    std::string assets;
    std::string data_dir;
    float max_growth_kib = 16;
    // One round is one run of each level: with 3 levels and 2 rounds, runs 0 to 5 give no memory
    // samples.
    int warm_up = 1;
};

// What one run plays; drawn from the master seed, in run order.
struct Run_plan {
    // Also picks the level in plan() and places the run on the heap trend in play().
    long long index = 0;
    std::string level;
    int build_index = 0;
    int seed = 1;
    float aim = 0;
    bool steer = false;
    int power_lvl = 1;
    int money_lvl = 1;
    int money = 0;
    bool through_loading = false;
    int presses = 0;
    unsigned press_choice = 0;
    // Frames after which the player leaves the level, as a restart would; 0: never. Counted
    // from the end of the run when `leave_after_end`, else from the level's start.
    int leave_after_frames = 0;
    bool leave_after_end = false;

    // This text heads the run's failures and its result line. The classic locale keeps a point as
    // the decimal sign and the digits ungrouped. The seed shown is the run's own, not the master
    // seed, and the aim is rounded to three decimals, so only the master seed brings back its full
    // value.
    std::string describe() const {
        std::ostringstream out;
        out.imbue(std::locale::classic());
        out << "run " << index << ": " << level << " --seed " << seed << " --aim " << std::fixed
            << std::setprecision(3) << aim << (steer ? " --steer" : "") << ", power " << power_lvl
            << ", money lvl " << money_lvl << ", money " << money << ", "
            << (through_loading ? "through the loading scene" : "loaded at once") << ", ";
        if (leave_after_frames > 0)
            out << "left " << leave_after_frames << " frames after "
                << (leave_after_end ? "the end" : "the start");
        else
            out << presses << " upgrade presses";
        return out.str();
    }
};

// The columns need not add up: a level that fails to load counts only under runs, a timed-out run
// may be neither win nor loss, and paid takes in only runs that ended with a clean audit.
struct Level_counts {
    long long runs = 0, wins = 0, losses = 0, left = 0, bought = 0, refused = 0;
    long long paid = 0;
};

// Counts every failure of the soak but limits how many are printed for one run. begin() has to
// come before a run's first add(), because it sets the prefix and restarts the limit.
class Run_failures {
  public:
    explicit Run_failures(std::ostream& err) : err_(err) {}
    void begin(const Run_plan& plan) {
        plan_ = plan.describe();
        in_run_ = 0;
    }
    // With a limit of 8, failures 1 to 8 are printed, the ninth prints the "more failures" line
    // and later ones are silent. The comparison itself advances in_run_, so it moves on in every
    // case, and total_ counts the silent ones too.
    void add(const std::string& what) {
        ++total_;
        if (in_run_++ < k_failures_per_run)
            err_ << "soak: " << plan_ << ": " << what << "\n";
        else if (in_run_ == k_failures_per_run + 1)
            err_ << "soak: " << plan_ << ": (more failures)\n";
    }
    // Goes through the single add(), so each entry of a list counts separately against the limit.
    void add(const std::vector<std::string>& list) {
        for (const std::string& what : list) add(what);
    }
    long long total() const { return total_; }

  private:
    std::ostream& err_;
    std::string plan_;
    size_t in_run_ = 0;
    long long total_ = 0;
};

// Hands `cl` pointers into `o` and a lambda that refers to it, so `o` must stay alive and in place
// until parsing is over.
void declare(platform::Command_line& cl, Options& o) {
    cl.flag("--help", "show this help and exit", &o.help);
    cl.option("--seed", "N", "master seed of every run's setup (default: a random one, printed)",
              [&o](const std::string& text) {
                  try {
                      size_t used = 0;
                      // stoll stops at the first character that is not a digit, so "12x" would
                      // read as 12; comparing `used` with the length refuses it. Text without a
                      // number, or a number out of range, throws and is refused below.
                      const long long v = std::stoll(text, &used);
                      if (used != text.size() || v < 0) return false;
                      o.seed = v;
                      return true;
                  } catch (const std::exception&) {
                      return false;
                  }
              });
    cl.option("--max-growth", "KIB",
              "heap growth per run, KiB, above which the soak fails (default 16)",
              &o.max_growth_kib, 0.0f, 1.0e6f);
    cl.option("--warm-up", "ROUNDS", "rounds of every level before memory is sampled (default 1)",
              &o.warm_up, 0, 1000);
    cl.option("--data-dir", "DIR", "the data folder (default: a fresh one under the temp folder)",
              &o.data_dir);
    cl.option("--assets", "DIR",
              "the assets folder (default: beside the executable, or the source tree's)",
              &o.assets);
}

// The build's levels: scenes with a game state and a cannon, found by loading each once.
std::vector<std::pair<std::string, int>> find_levels(platform::Engine& engine,
                                                     platform::Scene_manager& scenes,
                                                     std::ostream& err) {
    std::vector<std::string> unloadable;
    std::vector<std::pair<std::string, int>> levels;
    // A scene that cannot be loaded is reported and skipped, and the soak goes on with the others.
    // Only an empty result stops it, in run().
    for (const Build_level& level : levels_of_build(engine, scenes, &unloadable))
        levels.emplace_back(level.name, level.build_index);
    for (const std::string& name : unloadable)
        err << "ragshot-soak: scene '" << name << "' could not be loaded; it is left out\n";
    return levels;
}

// Steps frames until `level` alone is loaded and active; false when it does not come.
bool change_scene(platform::Engine& engine, platform::Scene_manager& scenes, const Run_plan& plan) {
    // Both routes only start from the build index; the loop below decides by scene name whether
    // the level has arrived.
    const bool asked = plan.through_loading
                           ? scene_hand_off::to_loading_scene(engine, plan.build_index, {})
                           : scene_hand_off::load_now(engine, plan.build_index, {});
    if (!asked) return false;
    const double until = engine.time().time + k_wait_seconds;
    while (engine.time().time < until) {
        // The frame is stepped before the test, because the scene being left may be the same
        // level: with a single level in the build, its name would match before anything had
        // changed.
        engine.step_frame(k_frame);
        scenes.wait_for_background_work();
        platform::Scene* active = engine.active_scene();
        // The count of one makes sure that the former level and the loading scene are gone, so
        // that the census and the memory sample see this level alone.
        if (active && active->name() == plan.level && scenes.loaded_scene_count() == 1) return true;
    }
    return false;
}

// Keeps references to the options, the registry and the streams, so these must outlive it. run()
// is meant to be called once per object, since counts, trend and failures are not reset.
class Soak {
  public:
    Soak(const Options& o, const platform::Type_registry& registry, std::ostream& out,
         std::ostream& err)
        : o_(o), registry_(registry), out_(out), err_(err), failures_(err) {}

    int run();

  private:
    Run_plan plan(long long index);
    void play(const Run_plan& plan);
    void step(Money_audit& audit);
    void press_upgrades(const Run_plan& plan, Money_audit& audit, Level_counts& counts);
    void check_results(const Money_audit& audit, const Run_figures& figures);

    const Options& o_;
    const platform::Type_registry& registry_;
    std::ostream& out_;
    std::ostream& err_;
    Run_failures failures_;
    // Only plan() draws from this. A draw made anywhere else would shift the setup of every later
    // run for the same seed.
    std::mt19937_64 rng_;
    // This and scenes_ point into the engine that is local to a block of run(). Nothing may use
    // them once that block has closed.
    platform::Engine* engine_ = nullptr;
    platform::Scene_manager* scenes_ = nullptr;
    std::vector<std::pair<std::string, int>> levels_;
    // Keyed by name, so the table comes out in name order, not build order. An entry is made at a
    // level's first run, so a level that too few runs never reach has no row.
    std::map<std::string, Level_counts> counts_;
    Census_book census_;
    Memory_trend heap_;
    Memory_sample first_memory_, last_memory_;
    // Tells whether first_memory_ holds a sample yet, so that later loads replace only
    // last_memory_.
    bool sampled_ = false;
};

// The order of the draws is part of what a master seed means: adding, removing or moving one
// changes the setups that follow. Results of the standard distributions also differ between
// library implementations, so a seed is sure to repeat only with the same one.
Run_plan Soak::plan(long long index) {
    Run_plan p;
    p.index = index;
    // Levels take turns: with 3 of them, run 7 plays levels_[1]. The list must not be empty, which
    // run() checks before the first plan, or the remainder would divide by zero.
    const auto& [name, build_index] = levels_[static_cast<size_t>(index) % levels_.size()];
    p.level = name;
    p.build_index = build_index;
    auto uniform = [this](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(rng_);
    };
    p.seed = uniform(0, 2147483647);
    p.aim = std::uniform_real_distribution<float>(-1.0f, 1.0f)(rng_);
    p.steer = uniform(0, 1) == 1;
    p.power_lvl = uniform(1, 6);
    p.money_lvl = uniform(1, 6);
    p.money = uniform(0, 1500);
    p.through_loading = uniform(0, 1) == 1;
    p.presses = uniform(0, 3);
    p.press_choice = static_cast<unsigned>(uniform(0, 7));
    // Drawn for every run, even one that will not leave, so that the sequence does not depend on
    // what was chosen.
    const int leave = uniform(1, 600);
    // 0 leaves 1 to 600 frames after the start, 1 leaves 1 to 180 frames after the end, and 2 to 5
    // play the run out. For example, a `leave` of 400 with a `when` of 1 gives 400 % 180 + 1 = 41.
    // The + 1 keeps the result from being 0, which means never.
    const int when = uniform(0, 5);
    // A third of the runs leave: in flight, or while the end canvas and the tally are pending.
    p.leave_after_frames = when < 2 ? (when == 0 ? leave : leave % 180 + 1) : 0;
    p.leave_after_end = when == 1;
    return p;
}

// Once a run's audit exists, its frames have to be stepped through here; a bare step_frame() would
// move money between two frames without the audit comparing them.
void Soak::step(Money_audit& audit) {
    audit.before_frame();
    engine_->step_frame(k_frame);
    failures_.add(audit.after_frame());
}

// Compares the results panel with the counters and the money rules. It has to run before
// press_upgrades(), since purchases change both the stored money level and the money that are read
// here.
void Soak::check_results(const Money_audit& audit, const Run_figures& figures) {
    Game_administrator* game = Game_administrator::Instance();
    End_game_UI* results = End_game_UI::Instance();
    const End_probe* probe = audit.probe();
    // Without exactly one end there is no single set of counters to hold the panel against, so
    // nothing is compared.
    if (!game || !results || !probe || probe->raises.size() != 1) return;
    const End_probe::Raise& end = probe->raises.front();
    if ((figures.outcome == "win") != end.win)
        failures_.add("the figures say " + figures.outcome + " but the run ended otherwise");
    // Both checks take the counters as only growing after the end: with 120 at the end and 124
    // now, the panel may show anything from 120 to 124.
    const std::int32_t d = results->Distance_money, c = results->Collision_money;
    // The panel reads the counters half a second after the end; the figure may still move then.
    if (d < end.distance || d > game->Active_distance)
        failures_.add("the results panel shows distance " + std::to_string(d) + ", outside " +
                      std::to_string(end.distance) + ".." + std::to_string(game->Active_distance));
    if (c < end.collision_money || c > game->Collision_money)
        failures_.add("the results panel shows collision money " + std::to_string(c) +
                      ", outside " + std::to_string(end.collision_money) + ".." +
                      std::to_string(game->Collision_money));
    const std::int32_t money_lvl =
        Save_Storehold::Know_parameter(Type_parameter_value_int::Money_lvl, audit.index_lvl());
    const float percent = game->Percent_bonus_money;
    // Each hit is raised and rounded up on its own, so the bonus credited is at least the sums'
    // and at most one more per unit of collision money (a hit pays at least 1).
    const std::int32_t bonus =
        (paid_with_bonus(percent, money_lvl, c) - c) + (paid_with_bonus(percent, money_lvl, d) - d);
    // For example, with collision money 5 and a bonus of 12 worked out from the sums, 12 to 17 is
    // accepted.
    if (results->Bonus_money < bonus || results->Bonus_money > bonus + c)
        failures_.add("the results panel shows bonus " + std::to_string(results->Bonus_money) +
                      ", the rules give " + std::to_string(bonus) + " to " +
                      std::to_string(bonus + c));
    // Uses the panel's own bonus, so this tests only its addition; whether that bonus is right was
    // tested just above.
    if (results->Total_money != d + c + results->Bonus_money)
        failures_.add("the results panel's total " + std::to_string(results->Total_money) +
                      " is not distance + collision money + bonus");
    // Widened to 64 bits before comparing with the audit's figures. For example, 500 before the
    // run and 130 paid must leave 630.
    if (static_cast<std::int64_t>(game->Money) != audit.money_at_start() + audit.paid())
        failures_.add("the level's money " + std::to_string(game->Money) +
                      " is not its money before the run " + std::to_string(audit.money_at_start()) +
                      " + what the run paid " + std::to_string(audit.paid()));
}

// Clicks the buttons of the end canvas through the input queue, as a finger would, and checks
// level and money after each click. The canvas must already be up and its buttons started, which
// play() sees to.
void Soak::press_upgrades(const Run_plan& plan, Money_audit& audit, Level_counts& counts) {
    auto& ui = engine_->subsystem<platform::Ui_system>();
    auto& input = engine_->subsystem<platform::Input>();
    for (int press = 0; press < plan.presses; ++press) {
        // Each press uses its own bit of press_choice, lowest first: 5 is binary 101, so the
        // presses go to money, power and money. The draw of 0 to 7 covers the three presses that a
        // plan can have at most.
        const auto want = (plan.press_choice >> press) & 1u ? Type_parameter_value_int::Money_lvl
                                                            : Type_parameter_value_int::Power_lvl;
        Upgrade_button* button = nullptr;
        for (Upgrade_button* b : engine_->find_all_active<Upgrade_button>())
            if (b->started() && b->Type_parameter == want) button = b;
        Game_administrator* game = Game_administrator::Instance();
        std::optional<platform::Vec2> at =
            button ? ui.screen_center_of(button->object()) : std::nullopt;
        if (!button || !game || !at) {
            failures_.add(std::string("the end canvas has no started upgrade button for ") +
                          std::string(to_string(want)));
            // The remaining presses are given up too, since they need the same canvas.
            return;
        }
        const std::int32_t saved = Save_Storehold::Know_parameter(want, audit.index_lvl());
        // The charge is worked out from the button's level and the result is judged by the
        // store's, so the two have to agree before the press.
        if (button->Lvl != saved)
            failures_.add("the " + std::string(to_string(want)) + " button holds level " +
                          std::to_string(button->Lvl) + ", the store " + std::to_string(saved));
        // Taken before the click, because a purchase may change the level and the price that the
        // button holds.
        const std::int32_t charge =
            upgrade_charge(button->Price_value, button->Up_Price_value, button->Lvl);
        // Having exactly the price is enough: 300 of money buys at a charge of 300.
        const bool affordable = game->Money >= charge;
        // A click: pressed in one frame, released where it was pressed in the next.
        input.queue(platform::Input_event::of_pointer(platform::Input_event::Type::pointer_down,
                                                      *at, k_pointer));
        step(audit);
        // Announced between the two frames: money that went on the press alone would be
        // unexpected, while the charge is known before the release, which completes the click.
        if (affordable) audit.expect_purchase(charge);
        input.queue(platform::Input_event::of_pointer(platform::Input_event::Type::pointer_up, *at,
                                                      k_pointer));
        step(audit);
        // An affordable press must raise the stored level by exactly one, and a refused one must
        // leave it alone, so both a double purchase and a free one show up.
        const std::int32_t after = Save_Storehold::Know_parameter(want, audit.index_lvl());
        if (after != saved + (affordable ? 1 : 0))
            failures_.add("a press " + std::string(affordable ? "with" : "without") +
                          " enough money moved " + std::string(to_string(want)) + " from " +
                          std::to_string(saved) + " to " + std::to_string(after));
        ++(affordable ? counts.bought : counts.refused);
    }
}

// Takes one run from loading to its last check. Whenever a stage fails so that the next has
// nothing to work on, it returns early, and the next run starts with a new scene change.
void Soak::play(const Run_plan& plan) {
    failures_.begin(plan);
    Level_counts& counts = counts_[plan.level];
    ++counts.runs;
    if (!change_scene(*engine_, *scenes_, plan)) {
        failures_.add("the level did not load within " +
                      std::to_string(static_cast<int>(k_wait_seconds)) + " s");
        return;
    }
    // Census and memory are taken here, with the level just loaded and nothing played, so that
    // loads of a level are compared at the same point and what earlier runs left behind stands
    // out.
    if (auto leak = census_.check(take_census(*engine_))) failures_.add(*leak);
    const Memory_sample memory = sample_memory();
    // With 3 levels and a warm-up of 1, sampling starts at run 3. Earlier loads may fill caches
    // once, which would look like growth.
    if (plan.index >= static_cast<long long>(levels_.size()) * o_.warm_up) {
        // The first level's samples show the memory over the soak, level for level.
        if (plan.level == levels_.front().first) {
            if (!sampled_) first_memory_ = memory;
            sampled_ = true;
            last_memory_ = memory;
        }
        // Zero under a sanitizer's allocator, which glibc's figures do not see.
        if (memory.heap > 0) heap_.add(plan.index, plan.level, memory.heap);
    }

    Game_administrator* game = engine_->find_active<Game_administrator>();
    if (!game) {
        failures_.add("the level has no game state");
        return;
    }
    using P = Type_parameter_value_int;
    // Written after loading, because the slot comes from the loaded level's Index_lvl, and before
    // the audit is made, so that what the previous run saved does not count as this run's starting
    // point.
    Save_Storehold::Save_parameter(P::Power_lvl, game->Index_lvl, plan.power_lvl);
    Save_Storehold::Save_parameter(P::Money_lvl, game->Index_lvl, plan.money_lvl);
    Save_Storehold::Save_parameter(P::Money_value, game->Index_lvl, plan.money);
    // Seeded after the level has loaded, so that random draws made while loading do not shift
    // those of the run.
    engine_->random().set_seed(static_cast<std::uint64_t>(plan.seed));

    Money_audit audit(*engine_);
    Autoplay_settings settings;
    settings.aim = plan.aim;
    settings.steer = plan.steer;
    Autoplay player(*engine_, settings);
    const End_probe* probe = audit.probe();
    // A run that leaves after its end has to go on past the point where the autoplay is done. The
    // timeout still stops it, since without an end after_end would stay at 0 and the leaving frame
    // would never come.
    const bool wait_past_done = plan.leave_after_end && plan.leave_after_frames > 0;
    for (int frame = 0, after_end = 0; !player.done() || (wait_past_done && !player.timed_out());
         ++frame) {
        // The first pass after the end was raised already counts as 1, so leaving after 41 steps
        // 40 more frames.
        if (plan.leave_after_end && probe && !probe->raises.empty()) ++after_end;
        const int counted = plan.leave_after_end ? after_end : frame;
        // The test for more than 0 matters: frame starts at 0, so a plan that never leaves would
        // otherwise leave at once. If a run ends before its planned leave in flight, the loop
        // finishes and the run goes on to the result checks and the upgrade presses.
        if (plan.leave_after_frames > 0 && counted == plan.leave_after_frames) {
            ++counts.left;
            // The closing audit is asked for only when the plan waited for the end. A run left in
            // flight need not have ended, so it is only checked for ending more than once.
            if (plan.leave_after_end)
                failures_.add(audit.finish());
            else if (probe && probe->raises.size() > 1)
                failures_.add("the run ended " + std::to_string(probe->raises.size()) + " times");
            failures_.add(compare_with_file(platform::settings()));
            out_ << plan.describe() << ": left, distance " << game->Find_out_distance() << ", paid "
                 << audit.paid() << ", money " << game->Money << "\n";
            // The abandoned level stays loaded; the next run's scene change replaces it, and its
            // census looks at what remained.
            return;
        }
        player.before_frame();
        step(audit);
    }
    const Run_figures figures = player.figures();
    if (player.timed_out())
        failures_.add("the run did not end within " +
                      std::to_string(static_cast<int>(settings.timeout_seconds)) + " s");
    // Kept in a variable because it also decides below whether the run goes on.
    const std::vector<std::string> end = audit.finish();
    failures_.add(end);
    if (figures.outcome == "win") ++counts.wins;
    if (figures.outcome == "lose") ++counts.losses;
    // The checks below take a run that ended in time with a clean audit for granted. After a
    // failure they are skipped, and the amount paid stays out of the table.
    if (!end.empty() || player.timed_out()) return;
    check_results(audit, figures);
    counts.paid += audit.paid();

    // The end canvas of the outcome comes up after its delay, and only it.
    Interface_administrator* hud = Interface_administrator::Instance();
    const bool win = figures.outcome == "win";
    // Any outcome other than "win" expects the lose canvas. A missing interface gives null for
    // both, which is then reported as a canvas that did not come up.
    platform::Scene_object* shown =
        hud ? (win ? hud->Canvas_game_wins.get() : hud->Canvas_game_lose.get()) : nullptr;
    platform::Scene_object* other =
        hud ? (win ? hud->Canvas_game_lose.get() : hud->Canvas_game_wins.get()) : nullptr;
    const double until = engine_->time().time + k_wait_seconds;
    while (shown && !shown->active_in_hierarchy() && engine_->time().time < until) step(audit);
    if (!shown || !shown->active_in_hierarchy()) {
        failures_.add(std::string("the ") + (win ? "win" : "lose") + " canvas did not come up");
        return;
    }
    if (other && other->active_in_hierarchy()) failures_.add("both end canvases are shown");
    // Its buttons start in the frame after it is shown.
    step(audit);
    press_upgrades(plan, audit, counts);
    // Done last, so that the comparison also covers the levels and the money just changed by the
    // purchases.
    failures_.add(compare_with_file(platform::settings()));

    out_ << plan.describe() << ": " << figures.outcome << ", distance " << figures.distance
         << ", paid " << audit.paid() << ", money " << Game_administrator::Instance()->Money
         << "\n";
}

// Gives one decimal whatever the global locale: 1536 bytes become "1.5".
std::string kib(double bytes) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::fixed << std::setprecision(1) << bytes / 1024;
    return out.str();
}

// Sets up everything the runs share, plays them, then prints the table and the verdict. Problems
// with the setup return before any run is played.
int Soak::run() {
    platform::Asset_paths assets =
        o_.assets.empty() ? platform::Asset_paths() : platform::Asset_paths(o_.assets);
    // With an error code given, a path that cannot be examined counts as no folder instead of
    // throwing.
    std::error_code ec;
    if (!std::filesystem::is_directory(assets.root(), ec)) {
        err_ << "ragshot-soak: no assets folder at " << assets.root().string()
             << "; give one with --assets DIR\n";
        // A wrong folder named by the user is a usage error, while a missing default folder is a
        // failure.
        return o_.assets.empty() ? platform::k_exit_failure : platform::k_exit_usage;
    }
    std::filesystem::path data_dir = o_.data_dir;
    // Set only when the folder is made here, which is how the end of run() knows that it may
    // delete it. A folder given with --data-dir is never removed.
    std::filesystem::path scratch;
    if (data_dir.empty()) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ragshot-soak-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, so `pattern` holds the real path
        // afterwards.
        if (!mkdtemp(pattern.data())) {
            err_ << "ragshot-soak: no folder could be made under "
                 << std::filesystem::temp_directory_path().string() << "\n";
            return platform::k_exit_failure;
        }
        data_dir = scratch = pattern;
    }
    std::random_device entropy;
    // A drawn seed stays within what --seed accepts, so the printed number can be given back to
    // replay the soak.
    const std::uint64_t seed =
        o_.seed >= 0 ? static_cast<std::uint64_t>(o_.seed)
                     : std::uniform_int_distribution<std::uint64_t>(0, 999999999)(entropy);
    rng_.seed(seed);
    out_ << "soak: master seed " << seed << " (replay with --seed " << seed << "), data folder "
         << data_dir.string() << "\n";

    int code = platform::k_exit_ok;
    const auto started = std::chrono::steady_clock::now();
    {
        // Declared before the engine and so destroyed after it, which keeps the data session open
        // while the engine shuts down. The block closes both before the folder may be deleted.
        platform::User_data_session user_data(data_dir.string());
        // Kept off the error stream so that the soak's own messages stay readable; each way out of
        // this block turns it on again.
        platform::set_log_to_stderr(false);
        platform::Engine engine;
        engine_ = &engine;
        scenes_ = &engine.subsystem<platform::Scene_manager>();
        if (!scenes_->configure(registry_, assets).empty()) {
            platform::set_log_to_stderr(true);
            err_ << "ragshot-soak: the build list " << assets.build_file().string()
                 << " is broken\n";
            return platform::k_exit_failure;
        }
        levels_ = find_levels(engine, *scenes_, err_);
        if (levels_.empty()) {
            platform::set_log_to_stderr(true);
            err_ << "ragshot-soak: the build has no level (no scene with a game state and a "
                    "cannon)\n";
            return platform::k_exit_failure;
        }
        // Space for the samples is asked for before the first run, so that storing them does not
        // add to the heap growth being measured.
        heap_.reserve(static_cast<size_t>(o_.runs));
        for (long long i = 0; i < o_.runs; ++i) play(plan(i));
        platform::set_log_to_stderr(true);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    out_ << "soak: level         runs  wins  losses  left  bought  refused  paid\n";
    for (const auto& [level, c] : counts_)
        out_ << "soak: " << std::left << std::setw(12) << level << std::right << std::setw(6)
             << c.runs << std::setw(6) << c.wins << std::setw(8) << c.losses << std::setw(6)
             << c.left << std::setw(8) << c.bought << std::setw(9) << c.refused << std::setw(8)
             << c.paid << "\n";
    // Empty when there is nothing to fit a trend to; the report then says so, and the growth limit
    // is not applied.
    const std::optional<double> slope = heap_.slope();
    out_ << std::fixed << std::setprecision(1) << "soak: at each load of " << levels_.front().first
         << " after the warm-up, heap " << first_memory_.heap / 1048576 << " -> "
         << last_memory_.heap / 1048576 << " MiB, resident " << first_memory_.resident / 1048576
         << " -> " << last_memory_.resident / 1048576 << " MiB; growth "
         << (slope ? kib(*slope) + " KiB per run" : std::string("not measured (too few runs, or an allocator that glibc does not see)"))
         << "\n";
    long long failures = failures_.total();
    // The slope is in bytes per run: 20480 is 20 KiB, above the default of 16, and adds one
    // failure. Growth of exactly the limit still passes.
    if (slope && *slope / 1024 > o_.max_growth_kib) {
        err_ << "soak: the heap grows by " << kib(*slope) << " KiB per run, above "
             << o_.max_growth_kib << " KiB\n";
        ++failures;
    }
    out_ << "soak: " << o_.runs << " runs soaked, " << failures << " invariant failures, in "
         << std::setprecision(1) << seconds << " s\n";
    if (failures > 0) {
        err_ << "soak: replay with --seed " << seed << "; the game's log is "
             << (data_dir / "ragshot.log").string() << "\n";
        // On failure a temporary data folder is kept, because the log named above lies in it.
        // After a soak without failures it is deleted, and an error while deleting is ignored.
        code = platform::k_exit_failure;
    } else if (!scratch.empty()) {
        std::filesystem::remove_all(scratch, ec);
    }
    return code;
}

}  // namespace

int run_soak(const std::vector<std::string>& args, const platform::Type_registry& registry,
             std::ostream& out, std::ostream& err) {
    Options o;
    platform::Command_line cl(
        "ragshot-soak",
        "Plays N headless runs across every level and checks invariants after each.");
    declare(cl, o);
    std::vector<std::string> rest = args;
    // The number of runs counts only in first place. It is taken off the list before parsing,
    // because it is not among the options that declare() registers.
    if (!rest.empty() && !rest.front().empty() && rest.front()[0] != '-') {
        try {
            size_t used = 0;
            o.runs = std::stoi(rest.front(), &used);
            // stoi would read "12x" as 12, so the length is compared as well. The throw sends such
            // text, and numbers below 1, to the same message as stoi's own errors.
            if (used != rest.front().size() || o.runs < 1) throw std::invalid_argument("runs");
        } catch (const std::exception&) {
            err << "ragshot-soak: N: '" << rest.front()
                << "' is not a number of runs of 1 or more\n";
            return platform::k_exit_usage;
        }
        rest.erase(rest.begin());
    }
    if (auto error = cl.parse(rest)) {
        err << "ragshot-soak: " << *error << "\n";
        return platform::k_exit_usage;
    }
    // Answered before the number of runs is required, so --help works alone.
    if (o.help) {
        out << "usage: ragshot-soak N [options]\n" << cl.help();
        return platform::k_exit_ok;
    }
    // Reached with 0 when the first argument was an option or there was none.
    if (o.runs < 1) {
        err << "ragshot-soak: give the number of runs first: ragshot-soak N [options]\n";
        return platform::k_exit_usage;
    }
    return Soak(o, registry, out, err).run();
}

}  // namespace soak

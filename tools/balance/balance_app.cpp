/*
 * Turns the command line into one batch of runs of a single level or into whole campaigns, then
 * reports what came of them. run_balance fills an Options through declare, checks it, opens the
 * output files and only then plays; with --campaign it hands over to run_campaigns, otherwise it
 * goes on itself. Both paths hold the log back while runs play and sum it up afterwards with
 * report_log. Tables and help go to `out`; messages, log summaries and timings go to `err`.
 */
#include "balance/balance_app.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>

#include "balance/balance_campaign.h"
#include "balance/balance_plot.h"
#include "balance/balance_runs.h"
#include "balance/balance_table.h"
#include "commands/app_commands.h"
#include "platform/app/command_line.h"
#include "platform/base/log.h"

namespace balance {

namespace {

// The initial values are what holds when an option is not given. An empty string means "not given"
// throughout, and so does 0 in `threads`, which lies below the 1 to 1024 that --threads declares.
struct Options {
    bool help = false;
    std::string level;
    std::string assets;
    int runs = 1000;
    int power = 1;
    int money = 1;
    int super_shot_lvl = 1;
    int threads = 0;
    float steer_share = 0;
    int seed = 1;
    std::string csv;
    std::string runs_csv;
    std::string plot;
    std::string campaign;
    int campaigns = 20;
    int max_runs = 40;
    std::string campaign_levels;
};

// Ties each option to a field of `o` by address, so `o` has to outlive the parse. The defaults
// named in the help texts are typed by hand: a changed default in Options needs its text changed
// here too.
void declare(platform::Command_line& cl, Options& o) {
    cl.flag("--help", "show this help and exit", &o.help);
    // Neither --level nor --campaign is enforced at this point, since either one will do;
    // run_balance checks for that after the parse.
    cl.option("--level", "NAME", "the level scene to play, by name (required without --campaign)",
              &o.level);
    cl.option("--campaign", "PROFILES",
              "play whole campaigns instead: the build's levels in order on one store, each "
              "until won, buying upgrades after every run; PROFILES is a comma list of skilled, "
              "casual, miss-only",
              &o.campaign);
    cl.option("--campaigns", "N", "with --campaign: campaigns per profile (default 20)",
              &o.campaigns, 1, 100000);
    cl.option("--campaign-levels", "NAMES",
              "with --campaign: play only these levels of the build, in build order (tuning)",
              &o.campaign_levels);
    cl.option("--max-runs", "N",
              "with --campaign: runs after which a level is given up (default 40)", &o.max_runs, 1,
              1000);
    cl.option("--runs", "N", "runs to play (default 1000)", &o.runs, 1, 1000000);
    cl.option("--power", "1..10", "the level's power upgrade level (default 1)", &o.power, 1, 10);
    cl.option("--money-lvl", "1..10", "the level's money upgrade level (default 1)", &o.money, 1,
              10);
    cl.option("--super-shot-lvl", "N",
              "the saved super-shot level the runs start from, -10..30 (default 1, a new game's)",
              &o.super_shot_lvl, -10, 30);
    cl.option("--steer-share", "P",
              "share of the runs that steer toward the course centre, 0..1 (default 0)",
              &o.steer_share, 0.0f, 1.0f);
    cl.option("--threads", "T", "threads to play on (default: one per core)", &o.threads, 1, 1024);
    // The range stops at the largest int and starts at 0, so the later casts of the seed to an
    // unsigned 64-bit value never meet a negative number.
    cl.option("--seed", "N", "base seed; each run's seed and aim follow from it and the run's index",
              &o.seed, 0, 2147483647);
    cl.option("--csv", "FILE", "write the table's rows as CSV", &o.csv);
    cl.option("--runs-csv", "FILE", "write one CSV row per run (seed, aim, outcome, ...)",
              &o.runs_csv);
    cl.option("--plot", "FILE.svg", "draw the distance and money distributions as SVG", &o.plot);
    cl.option("--assets", "DIR",
              "the assets folder (default: beside the executable, or the source tree's)",
              &o.assets);
}

// Opens `path` for writing; after a message, a closed stream when it cannot be.
std::ofstream open_output(const std::string& flag, const std::string& path, std::ostream& err) {
    // Truncation empties an existing file at once, so its old contents are gone even if the runs
    // fail later. Binary mode keeps each "\n" as one byte on every platform.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) err << "ragshot-balance: " << flag << " " << path << ": cannot be written\n";
    return file;
}

// The warnings and errors that the runs logged, each distinct line once with its count; the
// information lines (timings of each run's loading) are left out.
void report_log(const std::vector<std::string>& lines, std::ostream& err) {
    // The map counts by text but sorts alphabetically, so `order` keeps the sequence of first
    // appearance. Two "warning: a" around one "error: b" come out as "2 x warning: a", then "1 x
    // error: b".
    std::map<std::string, long long> counts;
    std::vector<std::string> order;
    for (const std::string& line : lines) {
        // Searching backwards from position 0 can match only at the start of the line, which makes
        // this a cheap "starts with" test.
        if (line.rfind("warning: ", 0) != 0 && line.rfind("error: ", 0) != 0) continue;
        // The count before the increment is 0 just once per text, so a line enters `order` a
        // single time.
        if (counts[line]++ == 0) order.push_back(line);
    }
    // Caps the distinct lines, not the total: with 25 distinct ones, 20 are printed and the rest
    // become "and 5 other lines".
    constexpr size_t k_shown = 20;
    for (size_t i = 0; i < order.size() && i < k_shown; ++i)
        err << "ragshot-balance: the runs logged " << counts[order[i]] << " x " << order[i] << "\n";
    if (order.size() > k_shown)
        err << "ragshot-balance: and " << order.size() - k_shown << " other lines\n";
}

// --campaign: plays each profile's campaigns and prints their tables.
int run_campaigns(const Options& o, const platform::Type_registry& registry,
                  const platform::Asset_paths& assets, std::ofstream& csv, std::ofstream& plot,
                  std::ostream& out, std::ostream& err) {
    // All names are resolved before anything is played, so a typo in the last one costs no time.
    // Spaces are not trimmed: "skilled, casual" fails on " casual". A name given twice is played
    // twice.
    std::vector<Player_profile> profiles;
    std::stringstream names(o.campaign);
    for (std::string name; std::getline(names, name, ',');) {
        std::optional<Player_profile> profile = profile_named(name);
        if (!profile) {
            err << "ragshot-balance: --campaign " << o.campaign << ": no profile '" << name
                << "' (there are skilled, casual, miss-only)\n";
            return platform::k_exit_usage;
        }
        profiles.push_back(*profile);
    }
    std::vector<std::string> levels = campaign_levels(registry, assets, err);
    if (!o.campaign_levels.empty()) {
        // Commas around both the list and the name make only whole names match: ",L1," is not
        // found in ",L10,L2,". As levels are only erased, build order stays, whatever order the
        // option lists them in.
        const std::string wanted = "," + o.campaign_levels + ",";
        std::erase_if(levels, [&](const std::string& l) {
            return wanted.find("," + l + ",") == std::string::npos;
        });
    }
    // Reached when the build list could not be read, when it holds no playable scene, or when the
    // filter above left nothing.
    if (levels.empty()) {
        err << "ragshot-balance: the build has no levels to play\n";
        return platform::k_exit_failure;
    }
    Campaign_settings settings;
    settings.campaigns = o.campaigns;
    settings.max_runs_per_level = o.max_runs;
    settings.seed = static_cast<std::uint64_t>(o.seed);
    settings.threads = o.threads;
    std::vector<std::pair<Player_profile, std::vector<Campaign_result>>> played;
    // Collected over all profiles, so that a line which every profile causes is reported once with
    // its full count.
    std::vector<std::string> logged;
    const auto start = std::chrono::steady_clock::now();
    for (const Player_profile& profile : profiles) {
        std::vector<Campaign_result> results;
        {
            // The capture lasts for this block only, so its lines are copied out before the block
            // ends. Stderr logging is switched back on first, so that later messages show again.
            platform::Log_capture capture;
            platform::set_log_to_stderr(false);
            results = play_campaigns(registry, assets, levels, profile, settings);
            platform::set_log_to_stderr(true);
            for (const std::string& line : capture.lines()) logged.push_back(line);
        }
        print_campaign_table(profile, levels, results, out);
        // `played` is still empty for the first profile alone, which gives the file a single
        // header row. This has to come before the next line, which adds to `played` and moves the
        // results away.
        if (csv.is_open()) write_campaign_csv(profile, results, csv, played.empty());
        played.emplace_back(profile, std::move(results));
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    report_log(logged, err);
    err << "ragshot-balance: " << profiles.size() * static_cast<size_t>(o.campaigns)
        << " campaigns in " << took.count() << " s\n";
    // Drawn after the loop because one chart holds the lines of all profiles.
    if (plot.is_open()) write_campaign_plot(levels, played, plot);
    // Flushing here brings a write error, such as a full disk, to light while it can still change
    // the exit code; in the stream's destructor it would go unnoticed.
    if ((csv.is_open() && !csv.flush()) || (plot.is_open() && !plot.flush())) {
        err << "ragshot-balance: an output file could not be written in full\n";
        return platform::k_exit_failure;
    }
    return platform::k_exit_ok;
}

}  // namespace

// The checks run from cheap to costly: arguments, assets folder, output files, level, and then the
// runs.
int run_balance(const std::vector<std::string>& args, const platform::Type_registry& registry,
                std::ostream& out, std::ostream& err) {
    Options o;
    platform::Command_line cl("ragshot-balance",
                              "Plays headless runs of a level with random aims and prints what "
                              "they pay: win and super-shot rates, distance and money per run, "
                              "and the runs the next upgrades take.");
    declare(cl, o);
    // A parse error comes before --help, and --help before the check for --level or --campaign, so
    // that --help works on its own.
    if (auto error = cl.parse(args)) {
        err << "ragshot-balance: " << *error << "\n";
        return platform::k_exit_usage;
    }
    if (o.help) {
        out << cl.help();
        return platform::k_exit_ok;
    }
    if (o.level.empty() && o.campaign.empty()) {
        err << "ragshot-balance: --level NAME or --campaign PROFILES is required (see --help)\n";
        return platform::k_exit_usage;
    }
    platform::Asset_paths assets = o.assets.empty() ? platform::Asset_paths()
                                                    : platform::Asset_paths(o.assets);
    std::error_code ec;
    // The overload with an error code does not throw; a path that cannot be examined counts as no
    // folder. A folder the user named is then a usage error, while a failed default search is a
    // plain failure.
    if (!std::filesystem::is_directory(assets.root(), ec)) {
        if (!o.assets.empty()) {
            err << "ragshot-balance: --assets " << o.assets << ": not a folder\n";
            return platform::k_exit_usage;
        }
        err << "ragshot-balance: no assets folder found (looked for " << assets.root().string()
            << "); give one with --assets DIR\n";
        return platform::k_exit_failure;
    }

    // Every output is opened before the runs, so that a bad path costs no time.
    std::ofstream csv, runs_csv, plot;
    // The tuples hold references, so assigning to `file` fills the streams declared above,
    // although the tuple itself is copied for each pass.
    for (auto [flag, path, file] : {std::tuple<const char*, const std::string&, std::ofstream&>{
                                        "--csv", o.csv, csv},
                                    {"--runs-csv", o.runs_csv, runs_csv},
                                    {"--plot", o.plot, plot}}) {
        // An option not given leaves its stream closed; further down, is_open() is the test for
        // whether that output was asked for.
        if (path.empty()) continue;
        file = open_output(flag, path, err);
        if (!file) return platform::k_exit_usage;
    }

    // --campaign wins when both are given: --level is then not read, nor are the upgrade levels
    // and the run count of a single batch.
    if (!o.campaign.empty()) return run_campaigns(o, registry, assets, csv, plot, out, err);

    Batch_settings batch;
    batch.runs = o.runs;
    batch.power_lvl = o.power;
    batch.money_lvl = o.money;
    batch.super_shot_lvl = o.super_shot_lvl;
    batch.steer_share = o.steer_share;
    batch.seed = static_cast<std::uint64_t>(o.seed);
    batch.threads = o.threads;

    // read_level brings its own exit code for a failure. `level` below refers into `read`, which
    // therefore has to stay in scope until the end.
    Level_read read = read_level(registry, assets, o.level, o.power, o.money, err);
    if (!read.level) return read.exit_code;
    const Level_info& level = *read.level;

    const auto start = std::chrono::steady_clock::now();
    std::vector<Run_result> results;
    std::vector<std::string> logged;
    {
        // A thousand runs repeat the same lines a thousand times: they are kept and summed up.
        platform::Log_capture capture;
        platform::set_log_to_stderr(false);
        results = play_runs(registry, assets, level, batch);
        platform::set_log_to_stderr(true);
        logged = capture.lines();
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    report_log(logged, err);
    Balance_table table = make_table(level, batch, results);
    print_table(table, out);
    // There is no use for more threads than runs: 16 threads and 4 runs are reported as 4. The
    // minimum is taken in long long so that both sides have one type.
    err << "ragshot-balance: " << batch.runs << " runs in " << took.count() << " s on "
        << std::min<long long>(thread_count(batch), batch.runs) << " threads\n";

    // Once false it stays false, yet the remaining outputs are still written, so one bad file does
    // not cost the others. The table has been printed by then in any case.
    bool written = true;
    if (csv.is_open()) {
        write_table_csv(table, csv);
        written = written && static_cast<bool>(csv.flush());
    }
    if (runs_csv.is_open()) {
        write_runs_csv(results, runs_csv);
        written = written && static_cast<bool>(runs_csv.flush());
    }
    if (plot.is_open()) {
        write_plot_svg(table, results, plot);
        written = written && static_cast<bool>(plot.flush());
    }
    if (!written) {
        err << "ragshot-balance: an output file could not be written in full\n";
        return platform::k_exit_failure;
    }
    return platform::k_exit_ok;
}

}  // namespace balance

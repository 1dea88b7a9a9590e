/*
 * Reduces a batch of finished runs to rates, spreads and upgrade prospects, then writes them as
 * text or CSV. make_table does the arithmetic in one pass over the results: it counts outcomes,
 * hands the distances and the money to describe, and passes the mean money on to outlook.
 * print_table and write_table_csv only format the finished table, while write_runs_csv skips it
 * and lists the raw results. The three writers build their rows in a string stream of their own
 * and pass them to the caller's stream in one piece.
 */
#include "balance/balance_table.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <numeric>
#include <ostream>
#include <sstream>

namespace balance {

// The list must already be ascending; this is not checked. For 1, 2, 3, 4 and q = 0.9 the position
// is 0.9 * 3 = 2.7, so the result lies 0.7 of the way from the third value to the fourth: 3.7. The
// empty case has to leave first, since size() - 1 is unsigned and would wrap around.
double quantile(const std::vector<int>& sorted, double q) {
    if (sorted.empty()) return 0;
    const double at = std::clamp(q, 0.0, 1.0) * static_cast<double>(sorted.size() - 1);
    const size_t below = static_cast<size_t>(std::floor(at));
    // At q = 1 `below` is already the last index, so the neighbour is held there too.
    const size_t above = std::min(below + 1, sorted.size() - 1);
    const double t = at - static_cast<double>(below);
    return sorted[below] + (sorted[above] - sorted[below]) * t;
}

// Takes its list by value because it sorts it; the caller's order stays as it was.
Distribution describe(std::vector<int> values) {
    Distribution d;
    if (values.empty()) return d;
    std::sort(values.begin(), values.end());
    // The 0.0 makes the sum a double. Starting from 0 would add up in int, which a large batch
    // could overflow.
    d.mean = std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
    d.median = quantile(values, 0.5);
    d.p10 = quantile(values, 0.1);
    d.p90 = quantile(values, 0.9);
    d.min = values.front();
    d.max = values.back();
    return d;
}

namespace {

// A charge of 250 at a mean of 60 gives 4.17, rounded up to 5 runs. A charge of zero or less needs
// 0 runs whatever the mean; a positive charge with no income leaves runs_needed empty.
Upgrade_outlook outlook(const Upgrade_price& price, double mean_money) {
    Upgrade_outlook o;
    o.price = price;
    if (price.charge <= 0)
        o.runs_needed = 0;
    else if (mean_money > 0)
        o.runs_needed = static_cast<long long>(std::ceil(price.charge / mean_money));
    return o;
}

// An empty batch gives 0.0% instead of dividing by zero. The 100.0 comes first so that the
// division is not an integer one: 1 of 3 gives 33.3%.
std::string percent(long long part, long long whole) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(1) << (whole ? 100.0 * part / whole : 0.0) << "%";
    return s.str();
}

// The widths (20, four times 10, twice 8) must match the heading line in print_table.
void distribution_row(std::ostream& out, const char* name, const Distribution& d) {
    out << "  " << std::left << std::setw(20) << name << std::right << std::fixed
        << std::setprecision(1) << std::setw(10) << d.mean << std::setw(10) << d.median
        << std::setw(10) << d.p10 << std::setw(10) << d.p90 << std::setw(8) << d.min
        << std::setw(8) << d.max << "\n";
}

void rate_row(std::ostream& out, const char* name, long long part, long long whole) {
    out << "  " << std::left << std::setw(20) << name << std::right << std::setw(10)
        << percent(part, whole) << "   (" << part << " of " << whole << ")\n";
}

void upgrade_row(std::ostream& out, const char* name, const Upgrade_outlook& o) {
    out << "  " << std::left << std::setw(20) << name << std::right << "level "
        << o.price.from_level << " to " << o.price.from_level + 1 << " costs " << o.price.charge;
    // Tests whether there is a number, not whether it is nonzero: a free upgrade prints "0 runs",
    // not "never".
    if (o.runs_needed)
        out << ": " << *o.runs_needed << (*o.runs_needed == 1 ? " run" : " runs")
            << " at the mean money per run";
    else
        out << ": never, the runs pay nothing";
    if (!o.price.button_in_scene) out << " (no button in the scene: the button's defaults)";
    out << "\n";
}

}  // namespace

// Runs that failed to load count in `runs` but not in the distributions. With 10 runs and 1 error,
// the win rate divides by 10 and the mean money by 9. Timed-out runs stay in both.
Balance_table make_table(const Level_info& level, const Batch_settings& batch,
                         const std::vector<Run_result>& results) {
    Balance_table t;
    t.level = level;
    t.batch = batch;
    t.runs = static_cast<long long>(results.size());
    std::vector<int> distances, money;
    for (const Run_result& r : results) {
        const Run_figures& f = r.figures;
        t.wins += f.outcome == "win";
        t.timeouts += f.outcome == "timeout";
        t.errors += f.outcome == "error";
        t.super_shots += f.super_shot;
        if (f.outcome == "error") continue;
        distances.push_back(f.distance);
        money.push_back(r.money_earned);
    }
    t.distance = describe(distances);
    t.money = describe(money);
    t.next_power = outlook(level.next_power, t.money.mean);
    t.next_money = outlook(level.next_money, t.money.mean);
    return t;
}

void print_table(const Balance_table& t, std::ostream& to) {
    // Formatted on a stream of its own, leaving the caller's flags alone.
    std::ostringstream out;
    // Keeps a global locale from putting separators or a decimal comma into this stream's numbers.
    out.imbue(std::locale::classic());
    out << t.level.scene << " (level " << t.level.index_lvl << "): " << t.runs << " runs, power level "
        << t.batch.power_lvl << ", money level " << t.batch.money_lvl << ", super-shot level "
        << t.batch.super_shot_lvl << ", steering in " << std::fixed << std::setprecision(0)
        << t.batch.steer_share * 100 << "% of runs, seed " << t.batch.seed << "\n";
    out << "  " << std::left << std::setw(20) << "" << std::right << std::setw(10) << "mean"
        << std::setw(10) << "median" << std::setw(10) << "p10" << std::setw(10) << "p90"
        << std::setw(8) << "min" << std::setw(8) << "max" << "\n";
    distribution_row(out, "distance", t.distance);
    distribution_row(out, "money per run", t.money);
    rate_row(out, "win rate", t.wins, t.runs);
    rate_row(out, "super-shot rate", t.super_shots, t.runs);
    // These two rows appear only when there is something to report.
    if (t.timeouts) rate_row(out, "timed out", t.timeouts, t.runs);
    if (t.errors) rate_row(out, "failed to load", t.errors, t.runs);
    upgrade_row(out, "next power upgrade", t.next_power);
    upgrade_row(out, "next money upgrade", t.next_money);
    to << out.str();
}

// `head` fills the first four of the nine columns; rows without a spread end in three empty fields
// to keep the column count.
void write_table_csv(const Balance_table& t, std::ostream& out) {
    out << "level,power_lvl,money_lvl,runs,figure,value,median,p10,p90\n";
    const std::string head = t.level.scene + "," + std::to_string(t.batch.power_lvl) + "," +
                             std::to_string(t.batch.money_lvl) + "," + std::to_string(t.runs) + ",";
    std::ostringstream rows;
    rows.imbue(std::locale::classic());
    // Ten significant digits: the default six would turn a mean of 1234567.5 into 1.23457e+06.
    rows << std::setprecision(10);
    auto rate = [&](const char* name, long long part) {
        rows << head << name << "," << (t.runs ? static_cast<double>(part) / t.runs : 0.0)
             << ",,,\n";
    };
    auto spread = [&](const char* name, const Distribution& d) {
        rows << head << name << "," << d.mean << "," << d.median << "," << d.p10 << "," << d.p90
             << "\n";
    };
    auto upgrade = [&](const char* price, const char* runs, const Upgrade_outlook& o) {
        rows << head << price << "," << o.price.charge << ",,,\n";
        rows << head << runs << ",";
        // Left blank when the runs never pay for the upgrade, which keeps that apart from 0,
        // already affordable.
        if (o.runs_needed) rows << *o.runs_needed;
        rows << ",,,\n";
    };
    rate("win_rate", t.wins);
    rate("super_shot_rate", t.super_shots);
    rate("timeout_rate", t.timeouts);
    spread("distance", t.distance);
    spread("money_per_run", t.money);
    upgrade("next_power_price", "runs_to_next_power", t.next_power);
    upgrade("next_money_price", "runs_to_next_money", t.next_money);
    out << rows.str();
}

// Keeps the order of `results` and includes the runs that failed to load.
void write_runs_csv(const std::vector<Run_result>& results, std::ostream& out) {
    std::ostringstream rows;
    rows.imbue(std::locale::classic());
    rows << "index,seed,aim,steer,outcome,super_shot,distance,money_earned,collision_money,frames\n";
    for (const Run_result& r : results) {
        // Nine digits give the aim back exactly, for `ragshot --aim`.
        rows << r.setup.index << "," << r.setup.seed << "," << std::setprecision(9) << r.setup.aim
             << "," << (r.setup.steer ? 1 : 0) << "," << r.figures.outcome << ","
             << (r.figures.super_shot ? 1 : 0) << "," << r.figures.distance << ","
             << r.money_earned << "," << r.figures.collision_money << "," << r.figures.frames
             << "\n";
    }
    out << rows.str();
}

}  // namespace balance

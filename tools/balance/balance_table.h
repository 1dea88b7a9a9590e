#pragma once
// The figures of a batch of runs: rates, distributions of distance and money, and how many runs
// the next upgrades take; printed as a text table and written as CSV.

#include <iosfwd>
#include <optional>
#include <vector>

#include "balance/balance_runs.h"

namespace balance {

struct Distribution {
    double mean = 0;
    double median = 0;
    double p10 = 0;
    double p90 = 0;
    int min = 0;
    int max = 0;
};

// The q-quantile (q in 0..1) of ascending `sorted`, interpolating linearly between neighbouring
// order statistics (the median of 1, 2, 3, 4 is 2.5); 0 for an empty list.
double quantile(const std::vector<int>& sorted, double q);
// Mean, median, 10th and 90th percentile, least and greatest; all 0 for an empty list.
Distribution describe(std::vector<int> values);

struct Upgrade_outlook {
    Upgrade_price price;
    // Runs at the mean money per run that pay for it; none when runs pay nothing.
    std::optional<long long> runs_needed;
};

struct Balance_table {
    Level_info level;
    Batch_settings batch;
    long long runs = 0;
    long long wins = 0;
    long long super_shots = 0;
    // Runs that did not end within the autoplay's time limit, or could not be played.
    long long timeouts = 0;
    long long errors = 0;
    Distribution distance;
    Distribution money;
    Upgrade_outlook next_power;
    Upgrade_outlook next_money;
};

Balance_table make_table(const Level_info& level, const Batch_settings& batch,
                         const std::vector<Run_result>& results);

// The table as text; it depends on the runs only, not on the thread count or the time taken.
void print_table(const Balance_table& table, std::ostream& out);
// One row per figure: level,power_lvl,money_lvl,runs,figure,value,median,p10,p90, where value is
// the rate, mean, price or run count, and the last three are filled for distributions only.
void write_table_csv(const Balance_table& table, std::ostream& out);
// One row per run: index,seed,aim,steer,outcome,super_shot,distance,money_earned,
// collision_money,frames.
void write_runs_csv(const std::vector<Run_result>& results, std::ostream& out);

}  // namespace balance

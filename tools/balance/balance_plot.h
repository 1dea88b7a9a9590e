#pragma once
// The distance and money distributions of a batch as an SVG picture: one histogram each, with
// the mean, the median and the 10th and 90th percentiles marked.

#include <iosfwd>
#include <vector>

#include "balance/balance_table.h"

namespace balance {

void write_plot_svg(const Balance_table& table, const std::vector<Run_result>& results,
                    std::ostream& out);

}  // namespace balance

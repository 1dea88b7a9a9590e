/*
 * Draws two histograms, distance above money, as one SVG document. write_plot_svg gathers the
 * values of the runs that did not fail, writes the style sheet and heading, and calls panel once
 * per histogram. A panel derives round bin widths and axis steps with nice_step, counts the values
 * into bins, then draws grid, bars, axis labels and markers in that order, so that later shapes
 * lie on top. The text is built in a private stream and handed to the caller's stream in one
 * piece.
 */
#include "balance/balance_plot.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <string>

namespace balance {

namespace {

// Layout in SVG units. The space under a panel must hold its axis labels and legend as well as the
// next panel's title, which is what k_gap is for.
constexpr double k_width = 900;
constexpr double k_panel_height = 260;
constexpr double k_left = 70;
constexpr double k_right = 30;
constexpr double k_top = 60;
constexpr double k_gap = 90;
// A target, not a promise: rounding the bin width up gives fewer bins, and aligning the first bin
// to a multiple of the width can add one.
constexpr int k_target_bins = 30;

// The smallest of 1, 2 and 5 times a power of ten that is at least `raw` (and at least `floor`).
double nice_step(double raw, double floor) {
    // Written as a negation so that a NaN also ends here, before the logarithm.
    if (!(raw > floor)) return floor;
    // For raw = 34 the power is 10, and the candidates 10, 20, 50 and 100 give 50.
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= raw) return m * power;
    // Reached just when rounding in log10 or pow leaves even the largest candidate below `raw`.
    return 10 * power;
}

// Makes text fit for SVG content and double-quoted attributes. It is a single pass, so the
// ampersands it adds are not escaped again.
std::string escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string number(double v, int decimals = 0) {
    std::ostringstream s;
    // The classic locale keeps digit grouping and decimal commas out of the labels, whatever the
    // program's global locale is.
    s.imbue(std::locale::classic());
    s << std::fixed << std::setprecision(decimals) << v;
    return s.str();
}

// `d` must describe the same `values`: its min and max fix the bins, and a value a whole bin or
// more below the first one would give a negative index into `counts`.
void panel(std::ostream& svg, const std::string& title, const std::vector<int>& values,
           const Distribution& d, double top) {
    const double plot_w = k_width - k_left - k_right;
    const double plot_h = k_panel_height;
    svg << "<text x=\"" << k_left << "\" y=\"" << top - 12 << "\" class=\"title\">"
        << escape(title) << "</text>\n";
    svg << "<rect x=\"" << k_left << "\" y=\"" << top << "\" width=\"" << plot_w
        << "\" height=\"" << plot_h << "\" class=\"frame\"/>\n";
    if (values.empty()) {
        svg << "<text x=\"" << k_left + plot_w / 2 << "\" y=\"" << top + plot_h / 2
            << "\" text-anchor=\"middle\">no runs</text>\n";
        return;
    }

    // Whole-number bins of a round width covering min..max.
    const double bin = nice_step(static_cast<double>(d.max - d.min + 1) / k_target_bins, 1);
    // floor, unlike a cast, also rounds a negative minimum downward, so the first bin still covers
    // it.
    const double lo = std::floor(d.min / bin) * bin;
    const int bins = std::max(1, static_cast<int>(std::floor((d.max - lo) / bin)) + 1);
    const double hi = lo + bins * bin;
    std::vector<long long> counts(static_cast<size_t>(bins), 0);
    for (int v : values)
        ++counts[static_cast<size_t>(std::min(bins - 1, static_cast<int>((v - lo) / bin)))];
    const long long peak = *std::max_element(counts.begin(), counts.end());
    // Aims at about five grid steps: a peak of 37 asks for 7.4, gets 10, and the axis ends at 40.
    // There is at least one value here, so `y_max` is at least 1 and y_of can divide by it.
    const double y_step = nice_step(static_cast<double>(peak) / 5, 1);
    const double y_max = std::ceil(static_cast<double>(peak) / y_step) * y_step;

    auto x_of = [&](double v) { return k_left + (v - lo) / (hi - lo) * plot_w; };
    // SVG's y grows downward, so a count of 0 lands on the panel's bottom edge and `y_max` on its
    // top.
    auto y_of = [&](double c) { return top + plot_h - c / y_max * plot_h; };

    // The small tolerance keeps rounding in the repeated addition from dropping the top line.
    for (double c = 0; c <= y_max + 1e-9; c += y_step) {
        svg << "<line x1=\"" << k_left << "\" x2=\"" << k_left + plot_w << "\" y1=\"" << y_of(c)
            << "\" y2=\"" << y_of(c) << "\" class=\"grid\"/>\n";
        svg << "<text x=\"" << k_left - 6 << "\" y=\"" << y_of(c) + 4
            << "\" text-anchor=\"end\">" << number(c) << "</text>\n";
    }
    for (int i = 0; i < bins; ++i) {
        if (!counts[static_cast<size_t>(i)]) continue;
        const double x0 = x_of(lo + i * bin), x1 = x_of(lo + (i + 1) * bin);
        const double y = y_of(static_cast<double>(counts[static_cast<size_t>(i)]));
        // One unit is taken off as a gap between bars, but very narrow bins keep a visible width.
        // The nested title is the tooltip; its upper end is the last whole number in the bin, such
        // as "100 to 149".
        svg << "<rect x=\"" << x0 << "\" y=\"" << y << "\" width=\"" << std::max(0.5, x1 - x0 - 1)
            << "\" height=\"" << top + plot_h - y << "\" class=\"bar\"><title>"
            << number(lo + i * bin) << " to " << number(lo + (i + 1) * bin - 1) << ": "
            << counts[static_cast<size_t>(i)] << " runs</title></rect>\n";
    }
    // Labels are at least a bin apart and sit on multiples of the step: from 100 to 1050 the step
    // is 200 and the labels run from 200 to 1000.
    const double x_step = nice_step((hi - lo) / 8, bin);
    for (double v = std::ceil(lo / x_step) * x_step; v <= hi + 1e-9; v += x_step)
        svg << "<text x=\"" << x_of(v) << "\" y=\"" << top + plot_h + 16
            << "\" text-anchor=\"middle\">" << number(v) << "</text>\n";

    struct Marker {
        const char* name;
        double value;
        const char* style;
    };
    // Each style is a class name that the style sheet in write_plot_svg must define.
    const Marker markers[] = {{"p10", d.p10, "quantile"},
                              {"median", d.median, "median"},
                              {"mean", d.mean, "mean"},
                              {"p90", d.p90, "quantile"}};
    double legend_x = k_left;
    for (const Marker& m : markers) {
        const double x = x_of(m.value);
        svg << "<line x1=\"" << x << "\" x2=\"" << x << "\" y1=\"" << top << "\" y2=\""
            << top + plot_h << "\" class=\"" << m.style << "\"/>\n";
        svg << "<line x1=\"" << legend_x << "\" x2=\"" << legend_x + 18 << "\" y1=\""
            << top + plot_h + 36 << "\" y2=\"" << top + plot_h + 36 << "\" class=\"" << m.style
            << "\"/>\n";
        svg << "<text x=\"" << legend_x + 24 << "\" y=\"" << top + plot_h + 40 << "\">" << m.name
            << " " << number(m.value, 1) << "</text>\n";
        legend_x += 150;
    }
}

}  // namespace

void write_plot_svg(const Balance_table& t, const std::vector<Run_result>& results,
                    std::ostream& out) {
    std::vector<int> distances, money;
    for (const Run_result& r : results) {
        // A failed run has no real distance or money and would distort the bars. t.distance and
        // t.money must cover the same runs as the lists built here.
        if (r.figures.outcome == "error") continue;
        distances.push_back(r.figures.distance);
        money.push_back(r.money_earned);
    }
    const double height = k_top + 2 * k_panel_height + k_gap + 60;
    std::ostringstream svg;
    // Coordinates need a decimal point in every locale, and this leaves the formatting of `out`
    // untouched.
    svg.imbue(std::locale::classic());
    svg << std::setprecision(6);
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << k_width << "\" height=\""
        << height << "\" viewBox=\"0 0 " << k_width << " " << height
        << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
        << "<style>\n"
        << ".title { font-size: 14px; font-weight: bold; }\n"
        << ".frame { fill: #fbfbfb; stroke: #999; }\n"
        << ".grid { stroke: #e2e2e2; }\n"
        << ".bar { fill: #4e79a7; }\n"
        << ".mean { stroke: #e15759; stroke-width: 2; }\n"
        << ".median { stroke: #f28e2b; stroke-width: 2; stroke-dasharray: 6 3; }\n"
        << ".quantile { stroke: #555; stroke-width: 1.5; stroke-dasharray: 2 3; }\n"
        << "</style>\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    svg << "<text x=\"" << k_left << "\" y=\"24\" font-size=\"16\">" << escape(t.level.scene)
        << ": " << t.runs << " runs, power level " << t.batch.power_lvl << ", money level "
        << t.batch.money_lvl << ", win rate "
        << number(t.runs ? 100.0 * t.wins / t.runs : 0, 1) << "%</text>\n";
    panel(svg, "Distance per run (world units)", distances, t.distance, k_top + 20);
    panel(svg, "Money per run", money, t.money, k_top + 20 + k_panel_height + k_gap);
    svg << "</svg>\n";
    out << svg.str();
}

}  // namespace balance

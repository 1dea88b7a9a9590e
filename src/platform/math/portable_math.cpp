#include "platform/math/portable_math.h"

#include <cmath>
#include <limits>

namespace platform {
namespace {

constexpr double k_pi = 3.14159265358979323846;
constexpr double k_half_pi = 1.57079632679489661923;
constexpr double k_quarter_pi = 0.78539816339744830962;
// tan(pi / 8): past it the argument is moved by pi / 4.
constexpr double k_tan_eighth_pi = 0.41421356237309504880;

// atan on [0, tan(pi/8)] by its Taylor series: 0.4142^(2n+1) / (2n+1) is below 1e-19 by n = 24.
double atan_small(double t) {
    const double t2 = t * t;
    double sum = 0;
    for (int n = 24; n >= 0; --n) {
        const double term = 1.0 / (2 * n + 1);
        sum = (n % 2 == 0 ? term : -term) + t2 * sum;
    }
    return t * sum;
}

// atan of a finite, non-negative argument.
double atan_positive(double x) {
    bool inverted = false;
    if (x > 1) {
        x = 1 / x;
        inverted = true;
    }
    double a = x > k_tan_eighth_pi ? k_quarter_pi + atan_small((x - 1) / (x + 1)) : atan_small(x);
    return inverted ? k_half_pi - a : a;
}

double atan_signed(double x) {
    if (std::isinf(x)) return x > 0 ? k_half_pi : -k_half_pi;
    return x < 0 ? -atan_positive(-x) : atan_positive(x);
}

// sin and cos on [-pi/4, pi/4] by their Taylor series, to r^25 and r^24.
double sin_small(double r) {
    const double r2 = r * r;
    double sum = 1;
    for (int n = 12; n >= 1; --n) sum = 1 - r2 / ((2 * n) * (2 * n + 1)) * sum;
    return r * sum;
}

double cos_small(double r) {
    const double r2 = r * r;
    double sum = 1;
    for (int n = 12; n >= 1; --n) sum = 1 - r2 / ((2 * n - 1) * (2 * n)) * sum;
    return sum;
}

}  // namespace

float portable_atan(float x) {
    if (std::isnan(x)) return x;
    if (x == 0) return x;  // keeps the sign of zero
    return static_cast<float>(atan_signed(x));
}

float portable_atan2(float y, float x) {
    if (std::isnan(x) || std::isnan(y)) return std::numeric_limits<float>::quiet_NaN();
    const bool negative = std::signbit(y);
    const double ay = std::fabs(static_cast<double>(y));
    const double ax = std::fabs(static_cast<double>(x));
    const bool left = std::signbit(x);
    double a;
    if (ay == 0) {
        a = left ? k_pi : 0;
    } else if (ax == 0) {
        a = k_half_pi;
    } else if (std::isinf(ay)) {
        a = std::isinf(ax) ? (left ? 3 * k_quarter_pi : k_quarter_pi) : k_half_pi;
    } else if (std::isinf(ax)) {
        a = left ? k_pi : 0;
    } else {
        a = atan_positive(ay / ax);
        if (left) a = k_pi - a;
    }
    const float result = static_cast<float>(a);
    return negative ? -result : result;
}

float portable_asin(float x) {
    if (std::isnan(x) || std::fabs(x) > 1) return std::numeric_limits<float>::quiet_NaN();
    if (x == 0) return x;
    const double d = x;
    // asin x = atan(x / sqrt(1 - x^2)); 1 - x^2 is exact in double for a float x.
    const double c = std::sqrt((1 - d) * (1 + d));
    const double a = c == 0 ? k_half_pi : atan_positive(std::fabs(d) / c);
    return static_cast<float>(d < 0 ? -a : a);
}

float portable_acos(float x) {
    if (std::isnan(x) || std::fabs(x) > 1) return std::numeric_limits<float>::quiet_NaN();
    const double d = x;
    const double s = std::sqrt((1 - d) * (1 + d));
    if (d == 0) return static_cast<float>(k_half_pi);
    // acos x = atan(sqrt(1 - x^2) / x), moved to (pi/2, pi] for a negative x.
    const double a = atan_positive(s / std::fabs(d));
    return static_cast<float>(d < 0 ? k_pi - a : a);
}

float portable_tan(float x) {
    if (std::isnan(x) || std::isinf(x)) return std::numeric_limits<float>::quiet_NaN();
    if (x == 0) return x;
    const double d = x;
    // r = x - k pi/2, with pi/2 in three parts so that k * part is exact for |k| < 2^20.
    constexpr double p1 = 1.5707963267341256e+00;  // the first 33 bits of pi/2
    constexpr double p2 = 6.077100506303966e-11;  // the next 33 bits
    constexpr double p3 = 2.0222662487959506e-21;  // the rest
    const double k = std::nearbyint(d * (2 / k_pi));
    const double r = ((d - k * p1) - k * p2) - k * p3;
    const double s = sin_small(r);
    const double c = cos_small(r);
    const bool odd = static_cast<long long>(k) % 2 != 0;
    return static_cast<float>(odd ? -c / s : s / c);
}

}  // namespace platform

extern "C" {
float ragshot_atanf(float x) { return platform::portable_atan(x); }
float ragshot_atan2f(float y, float x) { return platform::portable_atan2(y, x); }
float ragshot_asinf(float x) { return platform::portable_asin(x); }
float ragshot_acosf(float x) { return platform::portable_acos(x); }
float ragshot_tanf(float x) { return platform::portable_tan(x); }
}

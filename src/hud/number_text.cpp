/*
 * Formats a float as text, with a separate path for whole numbers.
 */
#include "hud/number_text.h"

#include <charconv>
#include <cmath>

std::string Float_text(float value) {
    // Values below 1e15 fit a long long, so the cast cannot overflow; -0.0 comes out as "0".
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15f)
        return std::to_string(static_cast<long long>(value));
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("NaN");
}

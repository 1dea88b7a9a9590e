#include "core/money_bonus.h"

#include <cmath>

// Each step is its own single-precision value: with -ffp-contract=off and no fast-math the
// compiler neither fuses nor reorders them.
float Money_bonus_factor(float percent_bonus_money, std::int32_t money_lvl) {
    const float share = percent_bonus_money / 100.0f;
    const float levels = static_cast<float>(money_lvl) - 1.0f;
    const float raise = share * levels;
    const float factor = 1.1f + raise;
    return factor;
}

std::int32_t Money_with_bonus(float factor, std::int32_t base) {
    const float product = factor * static_cast<float>(base);
    return static_cast<std::int32_t>(std::ceil(product));
}

#pragma once
// The money bonus factor and the raised amounts, in single precision and in a fixed order, so
// that every platform pays the same: F = 1.1 + (percent / 100) × (L − 1), where L is the level's
// money upgrade; an amount pays ceil(F × amount).

#include <cstdint>

// F for a bonus percentage per upgrade and the level's saved money upgrade (1 when never bought).
float Money_bonus_factor(float percent_bonus_money, std::int32_t money_lvl);

// ceil(factor × base), the product rounded to single precision first.
std::int32_t Money_with_bonus(float factor, std::int32_t base);

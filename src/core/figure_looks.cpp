/*
 * Holds the fixed table of looks and decides which may be worn. The star total is asked for at
 * each check rather than stored, and both reading and saving the worn look pass through that same
 * check.
 */
#include "core/figure_looks.h"

#include "core/level_progress.h"
#include "platform/store/settings_store.h"

namespace {
constexpr const char* k_key = "Figure_look";
constexpr platform::Color skin{1.0f, 0.82f, 0.62f, 1};
}  // namespace

const std::array<Figure_look, 4>& Figure_looks::All() {
    // The position in this table is what gets saved, so reordering the entries would change the
    // look players have chosen.
    static const std::array<Figure_look, 4> looks{{
        {"Classic", "look_classic", 0, {1.0f, 0.55f, 0.1f, 1}, {0.95f, 0.45f, 0.05f, 1}, skin,
         {0.2f, 0.45f, 0.95f, 1}, skin, {0.12f, 0.16f, 0.5f, 1}, {0.85f, 0.1f, 0.15f, 1}},
        {"Ninja", "look_ninja", 3, {0.12f, 0.12f, 0.14f, 1}, {0.75f, 0.08f, 0.1f, 1},
         {0.2f, 0.2f, 0.22f, 1}, {0.12f, 0.12f, 0.14f, 1}, {0.2f, 0.2f, 0.22f, 1},
         {0.12f, 0.12f, 0.14f, 1}, {0.3f, 0.3f, 0.33f, 1}},
        {"Gold", "look_gold", 7, {1.0f, 0.8f, 0.2f, 1}, {0.95f, 0.95f, 0.95f, 1}, skin,
         {1.0f, 0.8f, 0.2f, 1}, {0.95f, 0.95f, 0.95f, 1}, {0.95f, 0.95f, 0.95f, 1},
         {1.0f, 0.8f, 0.2f, 1}},
        {"Neon", "look_neon", 12, {0.2f, 1.0f, 0.4f, 1}, {1.0f, 0.2f, 0.8f, 1},
         {0.2f, 0.9f, 1.0f, 1}, {1.0f, 0.2f, 0.8f, 1}, {0.2f, 0.9f, 1.0f, 1},
         {0.2f, 1.0f, 0.4f, 1}, {1.0f, 0.2f, 0.8f, 1}},
    }};
    return looks;
}

// With 7 stars, indexes 0, 1 and 2 are open and 3, which needs 12, is not.
bool Figure_looks::Unlocked(std::int32_t index) {
    if (index < 0 || index >= static_cast<std::int32_t>(All().size())) return false;
    return Level_progress::Total_stars() >= All()[static_cast<size_t>(index)].stars_needed;
}

std::int32_t Figure_looks::Worn() {
    const std::int32_t saved = platform::settings().get_int(k_key, 0);
    // A saved index that is out of range or still locked gives look 0; the stored value is left as
    // it is.
    return Unlocked(saved) ? saved : 0;
}

bool Figure_looks::Wear(std::int32_t index) {
    if (!Unlocked(index)) return false;
    platform::settings().set_int(k_key, index);
    platform::settings().save();
    return true;
}

#pragma once
// Whole campaigns: a player of a given profile plays the build's levels in order on one store,
// run after run until each level is won, buying upgrades after every run. What it takes (runs per
// level, money, super shots) is what the levels' curve is judged by.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/asset_paths.h"

namespace platform {
class Type_registry;
}

namespace balance {

// How a player aims, steers and spends.
struct Player_profile {
    std::string name;
    // Share of the shots fired inside the cannon's super-shot window.
    double in_window_share = 0;
    // Share of the runs that steer toward the course centre.
    double steer_share = 0;
};

// The profiles by name: "skilled", "casual", "miss-only"; none for another name.
std::optional<Player_profile> profile_named(const std::string& name);
// Their names, in that order.
std::vector<std::string> profile_names();

struct Campaign_settings {
    int campaigns = 20;
    // A level not won after this many runs is given up and the campaign goes on to the next.
    int max_runs_per_level = 40;
    std::uint64_t seed = 1;
    // 0: one per core.
    int threads = 0;
};

// One level of one campaign.
struct Level_campaign {
    std::string scene;
    int runs = 0;
    bool won = false;
    int super_shots = 0;
    // The level's money when it was left, and the upgrade levels bought there.
    int money_left = 0;
    int power_lvl = 1;
    int money_lvl = 1;
    // Run by run: the money the level held after the run's purchases.
    std::vector<int> money_curve;
};

struct Campaign_result {
    std::vector<Level_campaign> levels;
    int total_runs() const;
    int super_shots() const;
};

// The build's levels in build order: every scene with a game state and a cannon. Empty (after a
// message to `err`) when the build cannot be read.
std::vector<std::string> campaign_levels(const platform::Type_registry& registry,
                                         const platform::Asset_paths& assets, std::ostream& err);

// Plays campaign number `index` of the profile on a fresh in-memory store; its aims and seeds
// follow from the settings' seed and `index` alone.
Campaign_result play_campaign(const platform::Type_registry& registry,
                              const platform::Asset_paths& assets,
                              const std::vector<std::string>& levels,
                              const Player_profile& profile, const Campaign_settings& settings,
                              int index);

// Every campaign of the profile, in index order whatever the thread count.
std::vector<Campaign_result> play_campaigns(const platform::Type_registry& registry,
                                            const platform::Asset_paths& assets,
                                            const std::vector<std::string>& levels,
                                            const Player_profile& profile,
                                            const Campaign_settings& settings);

// The Markdown tables of one profile's campaigns: per level the runs to the win (mean, median,
// 10th to 90th percentile), the share of campaigns that won it, super shots and money; then the
// whole campaign's runs.
void print_campaign_table(const Player_profile& profile, const std::vector<std::string>& levels,
                          const std::vector<Campaign_result>& campaigns, std::ostream& out);

// One CSV row per campaign and level (profile,campaign,level,runs,won,super_shots,money_left,
// power_lvl,money_lvl).
void write_campaign_csv(const Player_profile& profile,
                        const std::vector<Campaign_result>& campaigns, std::ostream& out,
                        bool header);

// An SVG of the mean runs per level, one line per profile.
void write_campaign_plot(const std::vector<std::string>& levels,
                         const std::vector<std::pair<Player_profile, std::vector<Campaign_result>>>&
                             profiles,
                         std::ostream& out);

}  // namespace balance

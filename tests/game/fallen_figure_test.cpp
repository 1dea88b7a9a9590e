#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "support/asset_folder.h"
#include "support/temp_dir.h"
#include "watched_run.h"

namespace {

nlohmann::json root_object(const nlohmann::json& scene, const std::string& name) {
    for (const auto& o : scene["objects"])
        if (o["name"] == name) return o;
    return {};
}

// Whole units from the figure's start to the finish line, as the run's distance counts them.
int course_length(const std::string& scene_name) {
    std::ifstream in(test_support::shipped_assets() / "scenes" / (scene_name + ".json"));
    const nlohmann::json scene = nlohmann::json::parse(in);
    const float finish = root_object(scene, "Finish")["position"][2].get<float>();
    const float start = root_object(scene, "Figure")["position"][2].get<float>();
    return static_cast<int>(std::ceil(finish - start));
}

// Lost runs that once left the course and ended beyond the finish: the Level_2 one fell into the
// pit before Floor_3 and slid along the death zone under the course, which now stops it; the
// Level_combat ones flew over the side walls of 24 that the level had, which now reach 80 high.
// Each must still fall into its pit or fly above the old wall next to a side wall, or it guards
// nothing any more: then find a run that does.
TEST(Fallen_figure, ALostRunEndsWhereTheFigureFellWithinTheCourse) {
    struct Case {
        const char* scene;
        const char* seed;
        const char* aim;
        float pit_from, pit_to;  // z of the pit the figure falls into; both 0: no pit
    };
    const Case cases[] = {
        {"Level_2", "932769747", "-0.0792042017", 187, 195},
        {"Level_combat", "1926750220", "0.255139589", 0, 0},
        {"Level_combat", "846211471", "-0.341754794", 0, 0},
        {"Level_combat", "1699476642", "-0.340983391", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " seed " + c.seed + " aim " + c.aim);
        test_support::Temp_dir dir;
        const game_test::Watched_run run = game_test::watch_autoplay(
            {"--scene", c.scene, "--seed", c.seed, "--aim", c.aim, "--data-dir", dir.path().string()});
        ASSERT_EQ(run.code, 0) << run.err;
        const nlohmann::json& f = run.figures;
        ASSERT_TRUE(f.is_object());
        ASSERT_EQ(f["outcome"], "lose");
        EXPECT_LE(f["distance"].get<int>(), course_length(c.scene));
        ASSERT_FALSE(run.path.empty());
        const platform::Vec3 end = run.path.back();
        EXPECT_LT(std::fabs(end.x), 8) << "between the side walls, at " << end;
        if (c.pit_to > 0) {
            // Below the ground's underside (y = -1) means it went down the pit.
            const platform::Vec3* fell = run.first_below(-1);
            ASSERT_NE(fell, nullptr) << "it no longer falls; it ends at " << end;
            EXPECT_GE(fell->z, c.pit_from) << *fell;
            EXPECT_LE(fell->z, c.pit_to) << *fell;
            EXPECT_LT(end.y, -5) << "it ends on the death zone (its top at -5.5), at " << end;
        } else {
            float highest_by_a_wall = -1e9f;
            for (const platform::Vec3& p : run.path)
                if (std::fabs(p.x) > 7) highest_by_a_wall = std::max(highest_by_a_wall, p.y);
            EXPECT_GT(highest_by_a_wall, 24) << "above where the old side wall ended";
        }
    }
}

}  // namespace

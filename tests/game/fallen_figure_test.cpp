#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/autoplay.h"
#include "game/game_types.h"
#include "platform/app/app_commands.h"
#include "support/asset_folder.h"
#include "support/temp_dir.h"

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

nlohmann::json play(const std::string& scene, const std::string& seed, const std::string& aim) {
    test_support::Temp_dir dir;
    std::ostringstream out, err;
    const int code = platform::run_app({"--headless", "--scene", scene, "--autoplay", "--seed", seed,
                                        "--aim", aim, "--data-dir", dir.path().string()},
                                       game_registry(), out, err, autoplay_driver);
    EXPECT_EQ(code, 0) << err.str();
    std::string last;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) last = line;
    return nlohmann::json::parse(last, nullptr, false);
}

// Runs that once fell into a pit or over a side wall and slid along the death zone under the
// course, past the finish: the death zone now stops whatever lands on it.
TEST(Fallen_figure, ALostRunEndsWhereTheFigureFellWithinTheCourse) {
    struct Case {
        const char* scene;
        const char* seed;
        const char* aim;
    };
    const Case cases[] = {
        {"Level_2", "932769747", "-0.0792042017"},
        {"Level_combat", "1926750220", "0.255139589"},
        {"Level_combat", "846211471", "-0.341754794"},
        {"Level_combat", "1699476642", "-0.340983391"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " seed " + c.seed + " aim " + c.aim);
        const nlohmann::json f = play(c.scene, c.seed, c.aim);
        ASSERT_TRUE(f.is_object());
        ASSERT_EQ(f["outcome"], "lose");
        EXPECT_LE(f["distance"].get<int>(), course_length(c.scene));
    }
}

}  // namespace

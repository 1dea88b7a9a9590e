#include <gtest/gtest.h>

#include "game/autoplay.h"
#include "game/game_types.h"
#include "game/new_level.h"
#include "commands/app_commands.h"
#include "platform/assets/json_file.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/ui_text.h"
#include "scenes/list_lvl.h"
#include "scenes/load_scene.h"
#include "scenes/lvl_manager.h"
#include "support/asset_folder.h"
#include "support/command_outcome.h"
#include "support/test_world.h"

using namespace platform;
using test_support::Asset_folder;

namespace {

test_support::Command_outcome game(std::vector<std::string> args) {
    return test_support::capture_command([&](std::ostream& out, std::ostream& err) {
        return run_app(args, game_registry(), out, err, autoplay_driver, write_new_level);
    });
}

struct Shipped_copy {
    Asset_folder folder;
    Shipped_copy() { folder.copy_from(test_support::shipped_assets()); }
    std::string root() const { return folder.root().string(); }
};

}  // namespace

TEST(New_level, IsAddedAfterTheLastSceneValidatesAndPlaysToAnEnd) {
    for (const char* length : {"300", "150"}) {
        SCOPED_TRACE(length);
        Shipped_copy a;
        const std::string build_before = a.folder.read("build.json");
        auto made = game({"--new-level", "Canyon", "--length", length, "--assets", a.root()});
        ASSERT_EQ(made.code, 0) << made.err;
        EXPECT_NE(made.out.find("build index 11"), std::string::npos) << made.out;
        // Only the name is added to the build list, after the last scene.
        std::string expected = build_before;
        expected.insert(expected.rfind("\"Level_combat\"") + 14, ", \"Canyon\"");
        EXPECT_EQ(a.folder.read("build.json"), expected);

        auto validated = game({"--validate", "--assets", a.root()});
        EXPECT_EQ(validated.code, 0) << validated.err;
        EXPECT_NE(validated.out.find("validated 12 scenes"), std::string::npos) << validated.out;

        Json level = *read_json_file(a.folder.root() / "scenes/Canyon.json", made.err);
        EXPECT_EQ(level["objects"].back()["template"], "finish");
        EXPECT_EQ(level["objects"].back()["position"][2], std::stoi(length));

        test_support::Temp_dir data;
        auto played = game({"--headless", "--scene", "Canyon", "--autoplay", "--seed", "4",
                            "--data-dir", data.path().string(), "--assets", a.root()});
        EXPECT_EQ(played.code, 0) << played.err;
        // A new level is one that plays: the middle aim wins and flies to the finish at its
        // length (the figure starts near z 0). Seen: 298 of 300, 149 of 150; the finish
        // template, the cannon or the physics may move these by a few metres.
        const std::string last = played.out.substr(played.out.rfind('{'));
        const Json figures = Json::parse(last, nullptr, false);
        ASSERT_TRUE(figures.is_object()) << played.out;
        EXPECT_EQ(figures["outcome"], "win") << last;
        EXPECT_NEAR(figures["distance"].get<int>(), std::stoi(length), 5) << last;
    }
}

TEST(New_level, TheLevelListPagesToItAndItsButtonLoadsIt) {
    Shipped_copy a;
    auto made = game({"--new-level", "Canyon", "--assets", a.root()});
    ASSERT_EQ(made.code, 0) << made.err;
    const size_t at = made.out.find("level list page Menu: ");
    ASSERT_NE(at, std::string::npos) << made.out;
    const std::string page_path = made.out.substr(at + 22, made.out.find('\n', at) - at - 22);
    test_support::Test_world world;
    Scene_manager& scenes = world.engine().subsystem<Scene_manager>();
    ASSERT_TRUE(scenes.configure(game_registry(), a.folder.paths()).empty());
    ASSERT_TRUE(scenes.load_scene_now("Menu"));
    world.engine().step_frame(1.0f / 60.0f);
    Lvl_manager* pager = world.engine().find_active<Lvl_manager>();
    ASSERT_TRUE(pager);
    ASSERT_FALSE(pager->Lvl.empty());
    Scene_object* page = find_by_path(*world.engine().active_scene(), page_path);
    ASSERT_TRUE(page) << page_path;
    EXPECT_EQ(pager->Lvl.back().get(), page);  // the last page
    EXPECT_FALSE(page->active_in_hierarchy());
    pager->Previous_lvl();  // from the first page, back round to the last
    world.engine().step_frame(1.0f / 60.0f);
    EXPECT_TRUE(page->active_in_hierarchy());
    // The page shows the new level's number (7: Level_combat's is the highest, 6).
    bool shows_number = false;
    for (Ui_text* t : page->get_components_in_children<Ui_text>(true))
        shows_number = shows_number || t->text == "7";
    EXPECT_TRUE(shows_number);
    List_lvl* entry = page->get_component<List_lvl>();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->Scene_number, 11);
    ASSERT_TRUE(entry->Script_load_scene);
    EXPECT_EQ(entry->Script_load_scene->Scene_number, 11);
}

TEST(New_level, RefusesWhatCannotBeMadeAndWritesNothing) {
    const struct {
        std::vector<std::string> args;
        int code;
        const char* says;
    } cases[] = {
        {{"--new-level", "Level_1"}, 2, "exists already"},
        {{"--new-level", "../Level_9"}, 2, "letters, digits"},
        {{"--new-level", "42"}, 2, "not digits alone"},
        {{"--new-level", "Canyon", "--length", "50"}, 2, "--length"},
        {{"--length", "400"}, 2, "--length needs --new-level"},
        {{"--new-level", "Canyon", "--headless"}, 2, "command of its own"},
    };
    Shipped_copy a;
    const std::string build = a.folder.read("build.json");
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--assets", a.root()});
        SCOPED_TRACE(args[1]);
        auto run = game(args);
        EXPECT_EQ(run.code, c.code);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(a.folder.read("build.json"), build);
        EXPECT_FALSE(std::filesystem::exists(a.folder.root() / "scenes/Canyon.json"));
    }
}

namespace {

// A run stopped between the level file and the build list used to leave a level outside the
// build, and every retry said "exists already". A save that fails there (the build list made
// read-only) stands for a kill: the change is finished by the next run.
TEST(New_level, AHalfMadeLevelIsFinishedByTheNextRunAndValidateReportsItMeanwhile) {
    Shipped_copy a;
    namespace fs = std::filesystem;
    const fs::path build = a.folder.root() / "build.json";
    const std::string build_before = a.folder.read("build.json");
    fs::permissions(build, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    auto stopped = game({"--new-level", "Canyon", "--assets", a.root()});
    EXPECT_EQ(stopped.code, 1);
    EXPECT_NE(stopped.err.find("the new level Canyon is half made: the same command again finishes it"),
              std::string::npos)
        << stopped.err;
    EXPECT_EQ(a.folder.read("build.json"), build_before);

    auto check = game({"--validate", "--assets", a.root()});
    EXPECT_EQ(check.code, 1);
    EXPECT_NE(check.err.find("the new level Canyon was left half made"), std::string::npos) << check.err;

    fs::permissions(build, fs::perms::owner_write, fs::perm_options::add);
    // Another level asked for: the half-made one is finished first, then this one is made.
    auto next = game({"--new-level", "Gorge", "--assets", a.root()});
    EXPECT_EQ(next.code, 0) << next.err;
    EXPECT_NE(next.out.find("finished the new level Canyon, which an earlier run left half made"),
              std::string::npos)
        << next.out;
    const std::string after = a.folder.read("build.json");
    EXPECT_NE(after.find("\"Canyon\", \"Gorge\""), std::string::npos) << after;
    EXPECT_FALSE(fs::exists(a.folder.root() / ".change-in-progress.json"));
    EXPECT_EQ(game({"--validate", "--assets", a.root()}).code, 0);

    // The same level again, after a stop: finished, and that is all.
    fs::permissions(build, fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_EQ(game({"--new-level", "Mesa", "--assets", a.root()}).code, 1);
    fs::permissions(build, fs::perms::owner_write, fs::perm_options::add);
    auto same = game({"--new-level", "Mesa", "--assets", a.root()});
    EXPECT_EQ(same.code, 0) << same.err;
    EXPECT_EQ(same.out, "finished the new level Mesa, which an earlier run left half made\n");
    EXPECT_NE(a.folder.read("build.json").find("\"Gorge\", \"Mesa\""), std::string::npos);
}

}  // namespace

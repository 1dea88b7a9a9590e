/*
 * Checks the rules a level must meet to be validated, first on a minimal level written inline and
 * then on a shipped one. Each case of the first test edits a fresh copy of the minimal level,
 * writes it as the sole scene of a temporary asset folder and validates that folder in process.
 * The second test adds --play, which tries to win the level by playing it, and so catches a level
 * that satisfies the rules but cannot be won.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "commands/app_commands.h"
#include "game/autoplay.h"
#include "game/game_types.h"
#include "platform/assets/json_file.h"
#include "support/asset_folder.h"
#include "support/command_outcome.h"

using namespace platform;
using test_support::Asset_folder;
using test_support::shipped_assets;

namespace {

// The least a level holds: the game state, the interface, a cannon with its figure standing
// over ground, and a finish ahead.
const std::string k_level = R"({ "name": "Yard", "objects": [
  { "name": "Game", "components": [ { "type": "Game_administrator" } ] },
  { "name": "Hud", "components": [ { "type": "Interface_administrator" } ] },
  { "name": "Cannon", "position": [0, 1, 0],
    "components": [ { "type": "Cannon", "Player_ragdoll": { "ref": "Figure", "component": "Player_control" } } ] },
  { "name": "Figure", "position": [0, 2, 2], "active": false,
    "components": [ { "type": "Player_control" } ] },
  { "name": "Ground", "position": [0, -0.5, 50],
    "components": [ { "type": "Box_collider", "size": [20, 1, 120] } ] },
  { "name": "Finish", "position": [0, 0, 100], "children": [
    { "name": "Line", "position": [0, 2, 0],
      "components": [ { "type": "Box_collider", "is_trigger": true, "size": [20, 4, 1] },
                      { "type": "Finish_trigger" } ] } ] } ] })";

// The text is parsed anew on each call, so one case's edit never reaches the next.
std::string edited(const std::function<void(Json&)>& edit) {
    Json j = Json::parse(k_level);
    edit(j);
    return j.dump(1);
}

// Removes each top-level object of that name and does nothing if there is none; children are not
// searched. After an erase the next object moves into slot i, so i steps back. At i = 0 the
// unsigned value wraps round and the loop's ++i brings it back to 0.
void remove_object(Json& j, const std::string& name) {
    Json& objects = j["objects"];
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i]["name"] == name) objects.erase(i--);
}

// Returns a reference into the document, which must not be used after objects are added or
// removed. An unknown name throws, so a mistyped case fails instead of editing nothing.
Json& object(Json& j, const std::string& name) {
    for (Json& o : j["objects"])
        if (o["name"] == name) return o;
    throw std::runtime_error("no object " + name);
}

test_support::Command_outcome validate(const Asset_folder& assets, bool play = false) {
    std::vector<std::string> args{"--validate", "--assets", assets.root().string()};
    if (play) args.push_back("--play");
    // Calls run_app directly, with the output and error streams captured, and hands it the
    // autoplay driver that --play needs.
    return test_support::capture_command([&](std::ostream& out, std::ostream& err) {
        return run_app(args, game_registry(), out, err, autoplay_driver);
    });
}

TEST(Level_validation, NamesWhatALevelLacksByObjectPath) {
    struct Case {
        const char* what;
        std::function<void(Json&)> edit;
        const char* said;  // empty: no errors
    };
    // A case that is not valid must break exactly one rule, because the loop below expects a count
    // of 1 error.
    const std::vector<Case> cases{
        {"a whole level", [](Json&) {}, ""},
        {"no game state: no level, no rules",
         [](Json& j) {
             // The cannon goes as well, to show that its absence is not an error once the scene
             // has no Game_administrator.
             remove_object(j, "Game");
             remove_object(j, "Cannon");
         },
         ""},
        {"no cannon", [](Json& j) { remove_object(j, "Cannon"); },
         "scenes/Yard.json: a level needs a Cannon"},
        {"a cannon without its figure",
         [](Json& j) { object(j, "Cannon")["components"][0].erase("Player_ragdoll"); },
         "scenes/Yard.json: object 'Cannon', component 'Cannon', field 'Player_ragdoll': names "
         "no figure"},
        {"no ground", [](Json& j) { remove_object(j, "Ground"); },
         "scenes/Yard.json: object 'Figure': no ground under the figure's start"},
        {"only a death zone below",
         [](Json& j) {
             // The box is 1 high, so its top lies at -5.5, only 7.5 below the figure. It is near
             // enough to count as ground and is refused just because of the Death_zone added to
             // it.
             object(j, "Ground")["position"] = {0, -6, 50};
             object(j, "Ground")["components"].push_back({{"type", "Death_zone"}});
         },
         "object 'Figure': no ground under the figure's start"},
        // The figure stands at y 2; the limit is 100 units below it.
        {"ground 99 units below the start",
         [](Json& j) {
             // The top of the box is half a unit above its centre: -97.5 + 0.5 = -97, which is 99
             // below the figure.
             object(j, "Ground")["position"] = {0, -97.5, 50};
         },
         ""},
        {"ground 101 units below the start",
         [](Json& j) {
             // Here the top is at -99, which is 101 below the figure and just out of reach.
             object(j, "Ground")["position"] = {0, -99.5, 50};
         },
         "no ground under the figure's start"},
        {"the finish behind the cannon",
         [](Json& j) {
             // The trigger sits on the child Line, which moves with its parent to z -10, while the
             // cannon stands at z 0.
             object(j, "Finish")["position"] = {0, 0, -10};
         },
         "every Finish_trigger lies behind the cannon"},
        {"no finish", [](Json& j) { remove_object(j, "Finish"); },
         "a level needs a finish (a Finish_trigger"},
        {"no interface", [](Json& j) { remove_object(j, "Hud"); },
         "a level needs the in-game interface"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Asset_folder assets;
        assets.write_build({"Yard"});
        assets.write_scene("Yard", edited(c.edit));
        auto run = validate(assets);
        if (std::string(c.said).empty()) {
            EXPECT_EQ(run.code, 0) << run.err;
            continue;
        }
        EXPECT_EQ(run.code, 1);
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("validation failed: 1 error"), std::string::npos) << run.err;
    }
}

// The shipped Level_1 alone, edited by `edit`.
void write_level_1(Asset_folder& assets, const std::function<void(Json&)>& edit) {
    assets.copy_from(shipped_assets());
    // Comes after the copy, which brings the shipped build list with it, and replaces that list
    // with one level.
    assets.write_build({"Level_1"});
    // A level the build does not list is an error of its own: the others go.
    for (const char* other : {"Level_2", "Level_3", "Level_4", "Level_5", "Level_combat"})
        std::filesystem::remove(assets.root() / "scenes" / (std::string(other) + ".json"));
    Json j = Json::parse(assets.read("scenes/Level_1.json"));
    edit(j);
    assets.write("scenes/Level_1.json", j.dump(1));
}

TEST(Level_validation, PlayWinsAShippedLevelAndReportsOneThatNoAimWins) {
    Asset_folder shipped;
    write_level_1(shipped, [](Json&) {});
    auto run = validate(shipped, true);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("won a run of 1 level"), std::string::npos) << run.out;

    // A wall across the course just past the cannon stops every shot.
    Asset_folder walled;
    write_level_1(walled, [](Json& j) {
        j["objects"].push_back({{"template", "wall"},
                                {"name", "Blocker"},
                                {"position", {0, 10, 12}},
                                {"scale", {40, 40, 1}}});
    });
    // Validates with play, so the level is tried with one aim after another until the search gives
    // up.
    run = validate(walled, true);
    EXPECT_EQ(run.code, 1);
    // The number of runs is part of the expected text, so a change in how many shots the search
    // tries has to be matched here.
    EXPECT_NE(run.err.find("scenes/Level_1.json: no aim wins it at upgrade level 1: 126 runs"),
              std::string::npos)
        << run.err;
    // Without --play the rules alone find nothing wrong with it.
    EXPECT_EQ(validate(walled).code, 0);
}

}  // namespace

/*
 * Runs the program's command line with lists of arguments and checks the exit code and the text it
 * writes: 0 for success, 1 for assets that fail validation, 2 for arguments that are refused. The
 * validation tests copy the shipped assets into a folder of their own, change the copy and look
 * for the message that names the change. The dump test compares two runs of the same scene. The
 * range tests go one level lower and call the parsers directly, so a value is judged without
 * starting a run.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "game/game_types.h"
#include "commands/app_commands.h"
#include "platform/app/command_line.h"
#include "platform/input/input_script.h"
#include "ragshot_run.h"
#include "platform/assets/json_file.h"
#include "platform/scene/build_list.h"
#include "support/asset_folder.h"
#include "support/returning_player.h"
#include "support/temp_dir.h"

using namespace platform;
using test_support::Asset_folder;
using test_support::shipped_assets;

namespace {

using app_test::Outcome;
using app_test::ragshot;

// Renames one key of the first object of `scene` to a misspelling: a component field when the
// object has one, else an object key. Returns the misspelt name.
std::string misspell_a_field(Json& scene) {
    // Needs a scene with at least one object. The reference points into the scene, so the caller's
    // document is what changes.
    Json& object = scene["objects"][0];
    if (object.contains("components"))
        for (Json& component : object["components"])
            for (auto& [key, value] : component.items())
                if (key != "type" && key != "enabled") {
                    // The new name and the value are copied before the erase, because key and
                    // value refer to the entry being erased. Returning straight after the change
                    // also matters: the loop over items must not go on once the component has been
                    // altered.
                    std::string wrong = key + "_x";
                    Json copy = value;
                    component.erase(key);
                    component[wrong] = copy;
                    return wrong;
                }
    // Reached when no component has a key besides "type" and "enabled". The first of these keys
    // that the object holds is renamed, so "position" would become "position_x".
    for (const char* key : {"position", "rotation", "scale", "tag", "layer", "active"})
        if (object.contains(key)) {
            std::string wrong = std::string(key) + "_x";
            Json copy = object[key];
            object.erase(key);
            object[wrong] = copy;
            return wrong;
        }
    // An empty name means nothing was changed; the caller stops there, since an unchanged scene
    // would make its later checks meaningless.
    return {};
}

TEST(App_commands, ValidatePassesOnTheShippedAssets) {
    Outcome run = ragshot({"--validate", "--assets", shipped_assets().string()});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("no errors"), std::string::npos);
    // This run names no folder, so it passes only if the default one is found and is valid too.
    EXPECT_EQ(ragshot({"--validate"}).code, 0)
        << "the default folder comes from RAGSHOT_ASSETS in tests";
}

TEST(App_commands, ValidateFailsNamingAMisspeltField) {
    Asset_folder copy;
    copy.copy_from(shipped_assets());
    std::vector<Load_error> errors;
    Build_list build = Build_list::read(copy.paths().build_file(), errors);
    // Stops the test on an empty build list, since the next line dereferences the name at index 0.
    ASSERT_GT(build.size(), 0);
    const std::string scene_file = "scenes/" + *build.name(0) + ".json";
    std::string why;
    std::optional<Json> scene = parse_json(copy.read(scene_file), why);
    ASSERT_TRUE(scene) << why;
    std::string wrong = misspell_a_field(*scene);
    ASSERT_FALSE(wrong.empty()) << "the first object of " << scene_file
                                << " has no key to misspell";
    // Written back to the same path in the copy, so the build list still leads to it and the
    // shipped scene stays as it was.
    copy.write(scene_file, scene->dump(2));

    Outcome run = ragshot({"--validate", "--assets", copy.root().string()});
    EXPECT_EQ(run.code, 1);
    // The message has to lead from file to object to field, and the count of 1 shows that a single
    // misspelling is not reported twice.
    EXPECT_NE(run.err.find(scene_file + ": object '"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("field '" + wrong + "': unknown"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("validation failed: 1 error"), std::string::npos) << run.err;
}

TEST(App_commands, ValidateFailsOnALevelTheBuildDoesNotListAndWarnsOnOtherScenes) {
    Asset_folder copy;
    copy.copy_from(shipped_assets());
    // A copy of a level under another name reads with an error (its "name" says Level_1): a
    // level left half made is caught whether or not it reads.
    copy.write("scenes/Level_9.json", copy.read("scenes/Level_1.json"));
    // A second unlisted scene, this time without a level in it, which should give a warning where
    // Level_9 gives an error.
    copy.write("scenes/Scratch.json", copy.read("scenes/Menu.json"));     // has none

    Outcome run = ragshot({"--validate", "--assets", copy.root().string()});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("scenes/Level_9.json holds a level (a Game_administrator) but the "
                           "build list does not list it: add \"Level_9\" to \"scenes\" in " +
                           copy.paths().build_file().string()),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("warning: " + (copy.root() / "scenes" / "Scratch.json").string() +
                           " is not in the build list"),
              std::string::npos)
        << run.err;
    // Two scenes are unlisted but the count is 1: the warning is left out of it, and the wrong
    // "name" inside Level_9 adds no second error.
    EXPECT_NE(run.err.find("validation failed: 1 error"), std::string::npos) << run.err;

    // Added as the message says (and named as its file), the level passes.
    std::string level = copy.read("scenes/Level_9.json");
    // The 9 is the length of "Level_1" with its two quotes. Only the first match is replaced, and
    // if there were none, replace would throw on the npos position.
    level.replace(level.find("\"Level_1\""), 9, "\"Level_9\"");
    copy.write("scenes/Level_9.json", level);
    std::string build = copy.read("build.json");
    // The 14 is the length of "Level_combat" with its quotes. The old entry is written back with
    // the new one after it, so the list gains a level and loses none.
    build.replace(build.find("\"Level_combat\""), 14, "\"Level_combat\", \"Level_9\"");
    copy.write("build.json", build);
    Outcome fixed = ragshot({"--validate", "--assets", copy.root().string()});
    // Scratch.json is still unlisted here, so exit code 0 also shows that a warning alone does not
    // fail validation.
    EXPECT_EQ(fixed.code, 0) << fixed.err;
    EXPECT_EQ(fixed.err.find("Level_9"), std::string::npos) << fixed.err;
}

TEST(App_commands, DumpOfASceneIsTheSameLoadedByNameOrByIndex) {
    std::vector<Load_error> errors;
    Build_list build = Build_list::read(Asset_paths(shipped_assets()).build_file(), errors);
    ASSERT_GT(build.size(), 0);
    // A folder of its own: the player's may be held by a running game.
    test_support::Temp_dir data;
    test_support::make_returning_player(data.path());
    // Both runs use the same data folder, one after the other, so equal dumps also need the first
    // run to leave nothing there that changes the second.
    Outcome by_name = ragshot({"--headless", "--scene", *build.name(0), "--dump-scene", "--frames",
                               "3", "--data-dir", data.path().string()});
    Outcome by_index = ragshot({"--headless", "--scene", "0", "--dump-scene", "--frames", "3",
                                "--data-dir", data.path().string()});
    ASSERT_EQ(by_name.code, 0) << by_name.err;
    EXPECT_EQ(by_name.out, by_index.out);
    std::string why;
    std::optional<Json> dump = parse_json(by_name.out, why);
    ASSERT_TRUE(dump) << why;
    // Equal dumps alone would not show that the right scene was loaded, so its name and index are
    // checked against the build list.
    EXPECT_EQ((*dump)["scenes"][0]["name"], *build.name(0));
    EXPECT_EQ((*dump)["scenes"][0]["build_index"], 0);
}

TEST(App_commands, BadArgumentsExitWithTwoAndAMessage) {
    struct Case {
        std::vector<std::string> args;
        // A part of the expected error text; the case passes if it occurs anywhere in what the run
        // writes to its error stream.
        std::string message;
    };
    // Some cases hold a value that is wrong by itself, others join flags that are each valid but
    // do not go together, and the last ones name a folder or scene that does not exist. All of
    // them must end with code 2, not the 1 of a failed validation.
    const Case cases[] = {
        {{"--nope"}, "unknown argument '--nope'"},
        {{"--headless", "--frames", "many"}, "bad value 'many' for --frames"},
        {{"--dump-scene"}, "--dump-scene needs --headless"},
        {{"--frames", "5"}, "--frames needs --headless or --screenshot"},
        {{"--validate", "--headless"}, "a command of its own"},
        {{"--headless", "--edit"}, "add --screenshot FILE"},
        {{"--headless", "--watch"}, "--watch reloads the scene shown in the window"},
        {{"--validate", "--watch"}, "--watch reloads the scene shown in the window"},
        {{"--size", "640"}, "bad value '640' for --size"},
        {{"--size", "8x8"}, "bad value '8x8' for --size"},
        {{"--headless", "--frames", "100000001"},
         "bad value '100000001' for --frames (N: a whole number from 0 to 100000000)"},
        {{"--headless", "--frames", "-1"}, "(N: a whole number from 0 to 100000000)"},
        {{"--size", "16384x16384"},
         "bad value '16384x16384' for --size (WxH: each side from 16 to 7680 pixels and at "
         "most 7680x4320 (33177600 pixels) in all)"},
        {{"--headless", "--autoplay", "--aim", "1.5"},
         "bad value '1.5' for --aim (X: a number from -1 to 1)"},
        {{"--seed", "-3"}, "bad value '-3' for --seed (N: a whole number from 0 to 2147483647)"},
        {{"--safe-area", "1,2,3"}, "bad value '1,2,3' for --safe-area"},
        {{"--safe-area", "1,2,3,4,5"}, "bad value '1,2,3,4,5' for --safe-area"},
        {{"--safe-area", "0,-1,0,0"}, "bad value '0,-1,0,0' for --safe-area"},
        {{"--safe-area", "0,0,0,16385"}, "bad value '0,0,0,16385' for --safe-area"},
        {{"--gl", "vulkan"}, "bad value 'vulkan' for --gl"},
        {{"--headless", "--record", "r.json", "--safe-area", "0,0,0,1"},
         "--safe-area is not kept in recordings"},
        {{"--validate", "--assets", "/no/such/folder"},
         "--assets /no/such/folder: no such folder or file"},
        {{"--headless", "--scene", "No_such_scene"},
         "--scene No_such_scene: no such scene in the build"},
        {{"--headless", "--scene", "999"}, "--scene 999: no such scene in the build"},
    };
    for (const Case& c : cases) {
        // The second argument is read only if there is one, as "--nope" stands alone, and is cut
        // to 40 characters to keep the trace short.
        SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1].substr(0, 40) : ""));
        Outcome run = ragshot(c.args);
        EXPECT_EQ(run.code, 2);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // Long values are cut in the message.
    Outcome long_value = ragshot({"--frames", std::string(100000, '9')});
    EXPECT_EQ(long_value.code, 2);
    EXPECT_NE(long_value.err.find("bad value '" + std::string(80, '9') + "...' for --frames"),
              std::string::npos);
    EXPECT_LT(long_value.err.size(), 300u);

    // The largest insets and the known APIs are taken.
    EXPECT_EQ(ragshot({"--validate", "--safe-area", "0,0,0,16384", "--gl", "es3"}).code, 0);
    Outcome help = ragshot({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("--dump-scene"), std::string::npos);
}

// Both ends of every range of a flag's value are taken, and one step beyond either end is refused.
TEST(App_commands, EveryRangeTakesItsEndsAndRefusesOneBeyond) {
    struct Case {
        std::vector<std::string> args;
        bool taken;
    };
    // These values go to the parser alone, so "--frames 0" can be taken without --headless.
    // Through a full run the same flag would be refused, because rules about flags used together
    // are not applied by parse.
    const Case cases[] = {
        {{"--frames", "0"}, true},
        {{"--frames", "100000000"}, true},
        {{"--frames", "-1"}, false},
        {{"--frames", "100000001"}, false},
        {{"--seed", "0"}, true},
        {{"--seed", "2147483647"}, true},
        {{"--seed", "-1"}, false},
        {{"--seed", "2147483648"}, false},
        {{"--aim", "-1"}, true},
        {{"--aim", "1"}, true},
        {{"--aim", "-1.0000001"}, false},  // the next float below -1
        {{"--aim", "1.0000001"}, false},
        {{"--size", "16x16"}, true},
        {{"--size", "7680x4320"}, true},
        {{"--size", "15x16"}, false},
        {{"--size", "16x15"}, false},
        {{"--size", "7681x16"}, false},
        {{"--size", "16x7681"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        // Fresh options and a fresh parser for each case, so no value set by an earlier case can
        // carry over. The options are declared first because the parser writes into them.
        App_options options;
        Command_line cl("ragshot", "");
        declare_app_options(cl, options);
        std::optional<std::string> error = cl.parse(c.args);
        // parse returns no value when the arguments are taken and the error text when they are
        // not, hence the negation.
        EXPECT_EQ(!error, c.taken) << error.value_or("taken");
        if (error) {
            EXPECT_NE(error->find("bad value '" + c.args[1] + "'"), std::string::npos) << *error;
        }
    }
    // What a taken value sets.
    App_options o;
    Command_line cl("ragshot", "");
    declare_app_options(cl, o);
    // 16x7680 has two different sides, so swapping width and height would show in the checks
    // below.
    ASSERT_EQ(cl.parse({"--frames", "100000000", "--seed", "2147483647", "--aim", "-1", "--size",
                        "16x7680"}),
              std::nullopt);
    EXPECT_EQ(o.frames, 100000000);
    EXPECT_EQ(o.seed, 2147483647);
    EXPECT_EQ(o.aim, -1.0f);
    EXPECT_EQ(o.width, 16);
    EXPECT_EQ(o.height, 7680);

    // The entries of --input: frames from 1 to a million million, pointers -1 (the mouse) to 63.
    struct Script_case {
        const char* text;
        bool taken;
    };
    // The largest frame, 1000000000000, does not fit in 32 bits, so this case also fails if frame
    // numbers are narrowed.
    const Script_case entries[] = {
        {"1 key A", true},
        {"1000000000000 key A", true},
        {"0 key A", false},
        {"1000000000001 key A", false},
        {"2 pointer_down 1 2 pointer -1", true},
        {"2 pointer_down 1 2 pointer 63", true},
        {"2 pointer_down 1 2 pointer -2", false},
        {"2 pointer_down 1 2 pointer 64", false},
    };
    for (const Script_case& c : entries) {
        SCOPED_TRACE(c.text);
        Input_script::Parsed parsed = Input_script::parse(c.text);
        EXPECT_EQ(parsed.script.has_value(), c.taken) << parsed.error;
    }
}

TEST(App_commands, ScreenSizesAreBoundedOnEachSideAndInAll) {
    struct Case {
        const char* size;
        bool taken;
    };
    // Each side may be up to 7680, but the product is limited too. 5760x5760 has exactly as many
    // pixels as 7680x4320 and passes, while 7680x4321 keeps both sides in range and fails on its
    // 33,185,280 pixels. 7681x16 is tiny in all and fails on its side alone.
    const Case cases[] = {
        {"16x16", true},      {"15x16", false},     {"16x15", false},
        {"7680x4320", true},  {"4320x7680", true},  {"7681x16", false},
        {"16x7681", false},   {"7680x4321", false}, {"4321x7680", false},
        {"5760x5760", true},  {"5761x5760", false},  // 33,177,600 and 33,183,360 pixels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        App_options o;
        Command_line cl("ragshot", "");
        declare_app_options(cl, o);
        EXPECT_EQ(!cl.parse(std::vector<std::string>{"--size", c.size}).has_value(), c.taken);
    }
}

}  // namespace

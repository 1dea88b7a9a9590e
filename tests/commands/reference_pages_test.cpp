/*
 * Holds the reference documentation to the code it is generated from. The committed pages are
 * compared with fresh output of the generators, the registry is searched for entries without a
 * description, and the listing commands are run in this process to check their text, JSON and exit
 * codes.
 */
#include <gtest/gtest.h>

#include <string>

#include "commands/app_commands.h"
#include "commands/reference_pages.h"
#include "game/game_types.h"
#include "platform/assets/json_file.h"
#include "ragshot_run.h"
#include "support/asset_folder.h"
#include "support/file_bytes.h"

using namespace platform;

namespace {

// Finds docs beside the assets folder. This needs an assets path without a trailing slash, as
// parent_path would otherwise drop only the slash.
std::filesystem::path docs() {
    return test_support::shipped_assets().parent_path() / "docs";
}

TEST(Reference_pages, TheCommittedPagesAreTheRegistrysAndTheKeyTables) {
    // Compared inside EXPECT_TRUE, so a stale page prints the advice below and not two whole
    // pages. The match is byte for byte: even a changed line ending fails.
    EXPECT_TRUE(test_support::read_file(docs() / "components.md") ==
                component_reference(game_registry(), Reference_format::markdown))
        << "docs/components.md is stale: run scripts/write_reference";
    EXPECT_TRUE(test_support::read_file(docs() / "key_names.md") ==
                key_name_reference(Reference_format::markdown))
        << "docs/key_names.md is stale: run scripts/write_reference";
}

TEST(Reference_pages, EveryComponentAndEveryFieldSaysWhatItIs) {
    // Gaps are collected and reported together, so one run shows the whole list. A component
    // without a description still has its fields checked.
    std::string missing;
    for (const Component_type* t : game_registry().types()) {
        if (t->doc.empty()) missing += "  component " + t->name + "\n";
        for (const Field_info& f : t->fields)
            if (f.doc.empty()) missing += "  " + t->name + "." + f.name + "\n";
    }
    EXPECT_TRUE(missing.empty())
        << "give these a line where they are registered (.about(...), or the field's last "
           "argument), then run scripts/write_reference:\n"
        << missing;
}

TEST(Reference_pages, ListComponentsPrintsTextAndJsonWithDefaultsAndMeanings) {
    app_test::Outcome text = app_test::ragshot({"--list-components"});
    ASSERT_EQ(text.code, 0) << text.err;
    EXPECT_NE(text.out.find("Trampoline - Throws every body"), std::string::npos);
    EXPECT_NE(text.out.find("  Force_pushing (number, default 200.0): strength of the upward "
                            "throw\n"),
              std::string::npos)
        << text.out.substr(0, 400);

    app_test::Outcome json = app_test::ragshot({"--list-components", "--format", "json"});
    ASSERT_EQ(json.code, 0) << json.err;
    std::string why;
    std::optional<Json> j = parse_json(json.out, why);
    ASSERT_TRUE(j) << why;
    // Points into the document held by j, so j must stay alive and unchanged while finish is used.
    // It stays null when the component or the field is not listed, which the ASSERT below catches
    // before it is dereferenced.
    const Json* finish = nullptr;
    for (const Json& c : (*j)["components"])
        if (c["name"] == "Player_control")
            for (const Json& f : c["fields"])
                if (f["name"] == "Finish_position") finish = &f;
    ASSERT_TRUE(finish);
    EXPECT_EQ((*finish)["type"], "3D vector");
    EXPECT_EQ((*finish)["default"], Json::parse("[0.0, 0.0, 1000.0]"));
    EXPECT_NE((*finish)["doc"].get<std::string>().find("finish"), std::string::npos);

    app_test::Outcome keys = app_test::ragshot({"--list-keys"});
    ASSERT_EQ(keys.code, 0);
    // The newlines on both sides make the name fill a line of its own: a line "KeypadPlus" would
    // not pass for "Plus".
    for (const char* name : {"\nAlpha2\n", "\nLeftControl\n", "\nPlus\n", "\nMouse0\n"})
        EXPECT_NE(keys.out.find(name), std::string::npos) << name;
}

TEST(Reference_pages, BadListingArgumentsExitWithTwo) {
    // Covers an unknown format, a format without a listing, and a listing joined with another
    // command. Each must also explain itself on the error stream.
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"--list-components", "--format", "yaml"},
                                               {"--format", "json"},
                                               {"--list-components", "--list-keys"},
                                               {"--list-keys", "--validate"},
                                               {"--play"}}) {
        app_test::Outcome run = app_test::ragshot(args);
        EXPECT_EQ(run.code, 2) << args[0] << " " << run.err;
        EXPECT_FALSE(run.err.empty());
    }
}

}  // namespace

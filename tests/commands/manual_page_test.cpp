#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/game_types.h"
#include "commands/app_commands.h"
#include "support/asset_folder.h"

namespace {

// The option names of `ragshot --help`, from its lines "  --name ...".
std::vector<std::string> help_options() {
    std::ostringstream out, err;
    EXPECT_EQ(platform::run_app({"--help"}, game_registry(), out, err), 0);
    std::vector<std::string> names;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("  --", 0) == 0) names.push_back(line.substr(2, line.find(' ', 2) - 2));
    return names;
}

// The manual page is written by hand from the help; an option added to one must reach the other.
TEST(Manual_page, NamesEveryOptionOfTheHelp) {
    const auto file = test_support::shipped_assets() / ".." / "packaging" / "ragshot.6";
    std::ifstream in(file);
    ASSERT_TRUE(in) << file;
    std::ostringstream page;
    page << in.rdbuf();
    const std::vector<std::string> options = help_options();
    ASSERT_GE(options.size(), 20u) << "the help's option lines were read";
    for (const std::string& option : options) {
        std::string roff;  // a minus is \- in roff
        for (char c : option) roff += c == '-' ? std::string("\\-") : std::string(1, c);
        // An entry of the OPTIONS list: ".TP" and then ".B --flag" or ".BI --option ARG".
        const bool listed = page.str().find(".TP\n.B " + roff + "\n") != std::string::npos ||
                            page.str().find(".TP\n.BI " + roff + " ") != std::string::npos;
        EXPECT_TRUE(listed) << option << " is not among the options of " << file;
    }
}

}  // namespace

// Command-line arguments: the input's lines are the arguments of the game program. Every run
// ends with an exit code of 0, 1 or 2, and a usage error (2) says what is wrong. The harness
// keeps runs inside its scratch folder and short: arguments that name absolute paths or leave
// the folder, and headless runs of many frames, are skipped.

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "game/game_types.h"
#include "commands/app_commands.h"

using namespace platform;

namespace {
constexpr int k_most_frames = 120;

std::vector<std::string> lines_of(std::string_view text) {
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        out.emplace_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return out;
}

bool stays_inside(const std::vector<std::string>& args) {
    for (const std::string& a : args)
        if (a.find('/') == 0 || a.find("..") != std::string::npos || a.find('~') == 0) return false;
    return true;
}

bool is_short(const std::vector<std::string>& args) {
    App_options o;
    Command_line cl("ragshot", "");
    declare_app_options(cl, o);
    return cl.parse(args) || o.frames <= k_most_frames;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_log();
    // The default data folder is inside the scratch folder too.
    setenv("XDG_DATA_HOME", (fuzz::scratch_dir() / "data").c_str(), 1);
    setenv("RAGSHOT_ASSETS", RAGSHOT_SOURCE_ASSETS, 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args = lines_of(fuzz::as_text(data, size));
    if (!stays_inside(args) || !is_short(args)) return 0;
    std::ostringstream out, err;
    int code = run_app(args, game_registry(), out, err);
    fuzz::require(code == k_exit_ok || code == k_exit_failure || code == k_exit_usage,
                  "the exit code is 0, 1 or 2");
    if (code == k_exit_usage) fuzz::require(!err.str().empty(), "a usage error says what is wrong");
    if (code == k_exit_ok) fuzz::require(!out.str().empty(), "a run that succeeds prints something");
    fuzz::empty_dir(fuzz::scratch_dir());
    return 0;
}

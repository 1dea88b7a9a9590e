#pragma once
// The ragshot-soak program: plays many headless autoplay runs one after another in one engine,
// across every level of the build, with random seeds, aims, steering, upgrade levels, money and
// purchases, and checks the invariants of soak_checks.h after each; main() and the tests call
// run_soak.

#include <iosfwd>
#include <string>
#include <vector>

namespace platform {
class Type_registry;
}

namespace soak {

// Parses `args` (without the program name), plays the runs and prints a line per run, the
// per-level counts and the figure line "soak: N runs soaked, F invariant failures" to `out`;
// failures and messages go to `err`. Exit codes: 0 all held, 1 an invariant failed or the
// assets are broken, 2 bad arguments.
int run_soak(const std::vector<std::string>& args, const platform::Type_registry& registry,
             std::ostream& out, std::ostream& err);

}  // namespace soak

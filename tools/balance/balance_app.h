#pragma once
// The ragshot-balance program: plays many headless autoplay runs of a level at given upgrade
// levels and prints the table of what they pay; main() and the tests call run_balance.

#include <iosfwd>
#include <string>
#include <vector>

namespace platform {
class Type_registry;
}

namespace balance {

// Parses `args` (without the program name), plays the runs and prints the table to `out`;
// messages and the time taken go to `err`. Exit codes: 0 done, 1 broken assets, 2 bad arguments.
int run_balance(const std::vector<std::string>& args, const platform::Type_registry& registry,
                std::ostream& out, std::ostream& err);

}  // namespace balance

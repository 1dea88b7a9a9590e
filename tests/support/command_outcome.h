#pragma once

#include <sstream>
#include <string>
#include <utility>

namespace test_support {

// What a command run in-process exited with and printed.
struct Command_outcome {
    int code;
    std::string out, err;
};

// Runs `command(out, err)`, which returns the exit code, capturing what it prints.
template <class Command>
Command_outcome capture_command(Command&& command) {
    std::ostringstream out, err;
    const int code = std::forward<Command>(command)(out, err);
    return {code, out.str(), err.str()};
}

}  // namespace test_support

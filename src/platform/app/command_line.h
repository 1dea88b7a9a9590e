#pragma once
// A small declarative parser for command-line flags: each flag is declared once with its
// help text; parse() reports the first bad argument as a message for the user.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class Command_line {
public:
    explicit Command_line(std::string program, std::string summary)
        : program_(std::move(program)), summary_(std::move(summary)) {}

    // A flag without a value.
    void flag(std::string name, std::string help, bool* target);
    // A flag with a value; `parse` turns the text into the target and returns false on bad text,
    // which the message answers with `allowed` ("a whole number from 0 to 9") when given.
    void option(std::string name, std::string value_name, std::string help,
                std::function<bool(const std::string&)> parse, std::string allowed = {});
    void option(std::string name, std::string value_name, std::string help, std::string* target);
    void option(std::string name, std::string value_name, std::string help, int* target,
                int min, int max);
    void option(std::string name, std::string value_name, std::string help, float* target,
                float min, float max);

    // Fills the targets; on a bad argument returns the message (naming the argument).
    std::optional<std::string> parse(int argc, const char* const* argv);
    std::optional<std::string> parse(const std::vector<std::string>& args);
    std::string help() const;
    const std::vector<std::string>& seen() const { return seen_; }
    bool was_given(const std::string& name) const;

private:
    struct Spec {
        std::string name, value_name, help;
        bool* flag_target = nullptr;
        std::function<bool(const std::string&)> parse;
        std::string allowed;
    };
    std::string program_, summary_;
    std::vector<Spec> specs_;
    std::vector<std::string> seen_;
};

}  // namespace platform

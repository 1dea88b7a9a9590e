/*
 * Matches arguments against a table of declared flags and writes the values through pointers the
 * caller gave. The typed option() overloads wrap their target in a parse function, so parse()
 * itself handles only text and a yes or no. It stops at the first bad argument, and targets
 * written before that keep their new values. Flags must be declared before parse() runs, and their
 * targets must still exist then.
 */
#include "platform/app/command_line.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

namespace platform {

void Command_line::flag(std::string name, std::string help, bool* target) {
    // The target pointer is what tells parse() that this entry takes no value.
    specs_.push_back({std::move(name), {}, std::move(help), target, {}, {}});
}

void Command_line::option(std::string name, std::string value_name, std::string help,
                          std::function<bool(const std::string&)> parse, std::string allowed) {
    specs_.push_back({std::move(name), std::move(value_name), std::move(help), nullptr,
                      std::move(parse), std::move(allowed)});
}

namespace {
std::string number_text(float x) {
    std::ostringstream out;
    // The classic locale writes a dot as the decimal point, the same form the float option reads.
    out.imbue(std::locale::classic());
    out << x;
    return out.str();
}
}  // namespace

void Command_line::option(std::string name, std::string value_name, std::string help, std::string* target) {
    option(
        std::move(name), std::move(value_name), std::move(help),
        [target](const std::string& v) {
            if (v.empty()) return false;
            *target = v;
            return true;
        },
        "a value that is not empty");
}

void Command_line::option(std::string name, std::string value_name, std::string help, int* target,
                          int min, int max) {
    option(std::move(name), std::move(value_name), std::move(help), [=](const std::string& v) {
        int x = 0;
        auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), x);
        // from_chars stops at the first character that does not fit, so the end check refuses
        // "12x". A number too big for int comes back as an error, and the target keeps its old
        // value.
        if (ec != std::errc() || end != v.data() + v.size() || x < min || x > max) return false;
        *target = x;
        return true;
    }, "a whole number from " + std::to_string(min) + " to " + std::to_string(max));
}

void Command_line::option(std::string name, std::string value_name, std::string help, float* target,
                          float min, float max) {
    option(std::move(name), std::move(value_name), std::move(help), [=](const std::string& v) {
        if (v.empty() || v.size() > 64) return false;
        std::istringstream in(v);
        in.imbue(std::locale::classic());
        float x = 0;
        in >> x;
        // Reaching the end of the text shows that all of it was the number: "1.5" passes, "1.5;"
        // stops early and is refused.
        if (!in || !in.eof() || !std::isfinite(x) || x < min || x > max) return false;
        *target = x;
        return true;
    }, "a number from " + number_text(min) + " to " + number_text(max));
}

std::optional<std::string> Command_line::parse(int argc, const char* const* argv) {
    std::vector<std::string> args;
    // Index 0 is the program name; a null entry becomes an empty argument instead of being read.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
    return parse(args);
}

std::optional<std::string> Command_line::parse(const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool has_inline = false;
        // Only the first equals sign splits, so "--input=a=b" gives the value "a=b".
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            has_inline = true;
        }
        auto spec = std::find_if(specs_.begin(), specs_.end(), [&](const Spec& s) { return s.name == arg; });
        if (spec == specs_.end()) return "unknown argument '" + args[i] + "' (see --help)";
        // Noted before the value is checked, and once per use: a flag given twice is listed twice,
        // and its last value wins.
        seen_.push_back(spec->name);
        if (spec->flag_target) {
            if (has_inline) return "flag " + spec->name + " takes no value";
            *spec->flag_target = true;
            continue;
        }
        if (!has_inline) {
            if (i + 1 >= args.size()) return spec->name + " needs a value (" + spec->value_name + ")";
            // The next argument is taken whatever it looks like, so a negative number such as -5
            // can be a value.
            value = args[++i];
        }
        if (!spec->parse(value)) {
            const std::string shown = value.size() > 80 ? value.substr(0, 80) + "..." : value;
            return "bad value '" + shown + "' for " + spec->name + " (" + spec->value_name +
                   (spec->allowed.empty() ? "" : ": " + spec->allowed) + ")";
        }
    }
    return std::nullopt;
}

bool Command_line::was_given(const std::string& name) const {
    return std::find(seen_.begin(), seen_.end(), name) != seen_.end();
}

std::string Command_line::help() const {
    std::ostringstream out;
    out << "usage: " << program_ << " [options]\n" << summary_ << "\n\noptions:\n";
    size_t width = 0;
    // The longest left part sets the column: "--seed N" counts 6 + 1 + 1 = 8, and two more spaces
    // part it from the help.
    for (auto& s : specs_) width = std::max(width, s.name.size() + (s.value_name.empty() ? 0 : s.value_name.size() + 1));
    for (auto& s : specs_) {
        std::string left = s.name + (s.value_name.empty() ? "" : " " + s.value_name);
        out << "  " << left << std::string(width - left.size() + 2, ' ') << s.help << "\n";
    }
    return out.str();
}

}  // namespace platform

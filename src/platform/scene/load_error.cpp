/*
 * Builds the one-line text of a load error from its non-empty parts, and joins several such lines
 * into one string.
 */
#include "platform/scene/load_error.h"

namespace platform {

std::string Load_error::to_string() const {
    std::string out = file.empty() ? std::string("(no file)") : file;
    std::string where;
    auto add = [&](const char* what, const std::string& name) {
        if (name.empty()) return;
        where += where.empty() ? " " : ", ";
        where += std::string(what) + " '" + name + "'";
    };
    add("object", object);
    add("component", component);
    add("field", field);
    // The place text brings its own leading space: file f with object A and field B gives "f:
    // object 'A', field 'B': message", without either "f: message".
    out += ":" + where + (where.empty() ? " " : ": ") + message;
    if (!used_in.empty()) out += " (template used in " + used_in + ")";
    return out;
}

std::string to_string(const std::vector<Load_error>& errors) {
    std::string out;
    for (auto& e : errors) out += e.to_string() + "\n";
    return out;
}

}  // namespace platform

#pragma once
// A problem found while reading scene data, naming where it is.

#include <string>
#include <vector>

namespace platform {

struct Load_error {
    std::string file;       // path of the broken file
    std::string object;     // object path in that file ("Canvas/Money_text"); may be empty
    std::string component;  // component type; may be empty
    std::string field;  // field or key ("Max_incline", "position", "Body_ragdoll[2]"); may be empty
    std::string message;  // what is wrong
    std::string
        used_in;  // for a template: where it was used ("scenes/Level_1.json, object 'Figure'")

    // One line: "file: object 'A/B', component 'C', field 'D': message (template used in ...)";
    // the parts that are empty are left out.
    std::string to_string() const;
};

// The lines of several errors, one per line.
std::string to_string(const std::vector<Load_error>& errors);

}  // namespace platform

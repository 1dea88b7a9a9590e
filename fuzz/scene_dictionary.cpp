// Prints a libFuzzer dictionary for scene and template files: the JSON keys of the format and
// every registered type, field, method and enumeration value, so that the fuzzer writes scenes
// the loader gets far into. scripts/fuzz makes it afresh, so it follows the registry.

#include <cstdio>
#include <set>
#include <string>

#include "game/game_types.h"
#include "platform/scene/type_registry.h"

namespace {
void entry(std::set<std::string>& out, const std::string& word) {
    std::string quoted = "\"";
    for (char c : word) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    out.insert(quoted + "\"");
}
}  // namespace

int main() {
    std::set<std::string> words;
    for (const char* key : {"name", "objects", "components", "children", "type", "template",
                            "position", "rotation", "scale", "active", "enabled", "tag", "layer",
                            "ref", "component", "object", "method", "argument", "on_click"})
        entry(words, "\"" + std::string(key) + "\":");
    for (const char* syntax : {"[0, 0, 0]", "{}", "[]", "null", "true", "false", "-1", "1e39",
                               "2147483648", "\"\"", ": {\"ref\": \"", "\\u0000"})
        entry(words, syntax);
    const platform::Type_registry& registry = game_registry();
    for (const platform::Component_type* type : registry.types()) {
        entry(words, "\"" + type->name + "\"");
        for (const auto& field : type->fields) entry(words, "\"" + field.name + "\":");
        for (const auto& method : type->methods) entry(words, "\"" + method.name + "\"");
    }
    for (const platform::Component_type* type : registry.types())
        for (const auto& field : type->fields)
            if (const platform::Enum_info* e = registry.find_enum(field.type.type))
                for (const auto& [value, number] : e->values) entry(words, "\"" + value + "\"");
    for (const std::string& w : words) std::printf("%s\n", w.c_str());
}

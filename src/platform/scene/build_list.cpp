/*
 * Loads the ordered scene names from a JSON file and maps between a name and its position. Reading
 * is all or nothing: it goes on past a bad entry so that one run reports every bad entry, then
 * returns an empty list if anything was reported.
 */
#include "platform/scene/build_list.h"

#include <algorithm>
#include <set>

#include "platform/assets/asset_paths.h"
#include "platform/assets/json_file.h"

namespace platform {

Build_list Build_list::read(const std::filesystem::path& file, std::vector<Load_error>& errors) {
    const std::string path = file.string();
    auto fail = [&](std::string field, std::string message) {
        errors.push_back({path, {}, {}, std::move(field), std::move(message), {}});
    };
    std::string error;
    std::optional<Json> json = read_json_file(file, error);
    if (!json) {
        fail({}, error);
        return {};
    }
    // The kind is checked first because the key walk and the lookup below expect an object.
    if (!json->is_object()) {
        fail({}, "expected an object {\"scenes\": [...]}, found " + json_kind(*json));
        return {};
    }
    // Counted before the key check, so an unknown key also empties the result, while errors the
    // caller had already collected do not.
    size_t before = errors.size();
    for (auto& [key, value] : json->items())
        if (key != "scenes") fail(key, "unknown key (the build list has only \"scenes\")");
    auto scenes = json->find("scenes");
    if (scenes == json->end() || !scenes->is_array()) {
        fail("scenes", "expected a list of scene names");
        return {};
    }
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (size_t i = 0; i < scenes->size(); ++i) {
        const Json& entry = (*scenes)[i];
        std::string field = "scenes[" + std::to_string(i) + "]";
        if (!entry.is_string()) {
            fail(field, "expected a scene name (text), found " + json_kind(entry));
            continue;
        }
        std::string name = entry.get<std::string>();
        if (!is_valid_asset_name(name)) {
            fail(field,
                 "'" + name + "' is not a valid scene name (letters, digits, '_' and '-' only)");
        } else if (std::all_of(name.begin(), name.end(),
                               [](char c) { return c >= '0' && c <= '9'; })) {
            fail(field, "'" + name + "' is only digits, which would read as a build index");
        } else if (!seen.insert(name).second) {
            fail(field, "scene '" + name + "' is listed twice");
        }
        // Rejected names are added too; this does no harm, as the error count below discards the
        // whole list.
        names.push_back(std::move(name));
    }
    if (errors.size() != before) return {};
    return Build_list(std::move(names));
}

// The pointer refers to the list's own storage, so it lasts only as long as the list is neither
// destroyed nor assigned to.
const std::string* Build_list::name(int index) const {
    if (index < 0 || index >= size()) return nullptr;
    return &names_[static_cast<size_t>(index)];
}

// A linear, case-sensitive search that returns the first match.
int Build_list::index_of(std::string_view name) const {
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return static_cast<int>(i);
    return -1;
}

}  // namespace platform

/*
 * Turns JSON descriptions of objects into one flat list of nodes, tree.nodes, in which parents and
 * links are indices. Work runs in two passes: add_node calls itself for children, copies templates
 * in and queues component entries in pending_, then finish() compiles the queued field values. The
 * split is needed because a reference names an object by path, and that object may come later in
 * the JSON. The queue points into the JSON, so the JSON must stay alive and unchanged until
 * finish() is done. A mistake is reported through error() and reading mostly goes on, so one run
 * can report many.
 */
#include "platform/scene/file_compiler.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <map>
#include <set>

#include "platform/scene/name_hints.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/template_library.h"

namespace platform::loading {
namespace {

// Keys add_node accepts on an object. A key handled there but left out here would be reported as
// unknown, and this list also feeds the hint for misspelt keys.
const std::vector<std::string> k_object_keys = {"name",     "tag",      "layer", "active",
                                                "position", "rotation", "scale", "components",
                                                "children", "template"};

}  // namespace

// lib.registry is dereferenced here, so it must be set before a compiler is built.
File_compiler::File_compiler(Template_library& lib, std::vector<Load_error>& errors,
                             std::string file, std::string used_in)
    : lib_(lib),
      registry_(*lib.registry),
      errors_(errors),
      file_(std::move(file)),
      used_in_(std::move(used_in)) {}

// `text` cut to about `max` bytes, at a character's start, with "..." where it was cut: its end
// when `keep_end` (a path, whose last names say most), else its start.
std::string cut(std::string text, size_t max, bool keep_end) {
    if (text.size() <= max) return text;
    // In UTF-8 each byte after a character's first has the bit form 10xxxxxx, so masking with 0xC0
    // gives 0x80. Cutting at such a byte would leave half a character.
    auto continuation = [&](size_t at) {
        return (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
    };
    if (keep_end) {
        // Moves forward to a character's start, so no more than `max` bytes of text are kept; the
        // dots come on top. "abcdef" with max 4 starts at 2 and gives "...cdef".
        size_t from = text.size() - max;
        while (from < text.size() && continuation(from)) ++from;
        return "..." + text.substr(from);
    }
    // Moves back instead of forward, so the kept part again stays within `max`. text[to] is the
    // first byte dropped, and it exists because the text is longer than `max`.
    size_t to = max;
    while (to > 0 && continuation(to)) --to;
    text.resize(to);
    return text + "...";
}

// Appends a copy of the template's nodes and returns the index of the first one, which add_node
// then treats as the object itself, so a template's root must be its first node. With 5 nodes in
// the tree, template nodes 0 (root) and 1 (child of 0) become 5, under `parent`, and 6, under 5.
int File_compiler::insert_template(const Template_data& t, int parent) {
    const int base = static_cast<int>(tree.nodes.size());
    for (const Node_data& src : t.tree.nodes) {
        Node_data copy = src;
        copy.parent = src.parent < 0 ? parent : src.parent + base;
        // Links inside field values are node indices of the template's own tree, so they must move
        // by the same base as the parents, or they would point at unrelated nodes here.
        for (auto& c : copy.components)
            for (auto& f : c.fields) shift(f.value, base);
        tree.nodes.push_back(std::move(copy));
    }
    return base;
}

std::optional<Vec3> File_compiler::read_vec3(const Json& j, const std::string& object,
                                             const std::string& key) {
    if (j.is_array() && j.size() == 3 &&
        std::all_of(j.begin(), j.end(), [](const Json& e) { return e.is_number(); })) {
        // Finiteness is tested after narrowing to float, so a number too large for a float, such
        // as 1e39, ends in the error below too.
        Vec3 v{j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
        if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) return v;
    }
    error(object, {}, key, "expected a list of 3 numbers [x, y, z], found " + json_quote(j));
    return std::nullopt;
}

// Adds one object with everything below it and returns its node index, or -1 when it is refused
// for its depth or for not being a JSON object. `parent` is -1 for a root. Other mistakes are
// reported but still leave a node behind, so that its remaining keys and its children are checked
// as well.
int File_compiler::add_node(const Json& j, int parent, const std::string& label,
                            const std::string& default_name) {
    const std::string parent_path = parent >= 0 ? path_of(parent) : std::string();
    auto under_parent = [&](const std::string& name) {
        return parent_path.empty() ? name : parent_path + "/" + name;
    };
    // Checked before anything of the object is read: deeper files are refused, not recursed into.
    if (depth_of(parent) >= k_max_object_depth) {
        error(under_parent(label), {}, {},
              "objects nest deeper than the limit of " + std::to_string(k_max_object_depth) +
                  " levels here");
        return -1;
    }
    if (!j.is_object()) {
        error(under_parent(label), {}, {}, "expected an object, found " + json_kind(j));
        return -1;
    }
    // Stays empty when the name is missing or unusable; the fallbacks further down then choose
    // one.
    std::string name;
    if (auto it = j.find("name"); it != j.end()) {
        if (!it->is_string() || it->get<std::string>().empty())
            error(under_parent(label), {}, "name",
                  "expected a non-empty text, found " + json_quote(*it));
        else if (it->get<std::string>().find('/') != std::string::npos)
            error(under_parent(label), {}, "name",
                  "'" + it->get<std::string>() + "' has a '/', which separates names in paths");
        else
            name = it->get<std::string>();
    }
    // A provisional path for messages. It is replaced once the node exists, because a template may
    // supply the name.
    std::string here = under_parent(name.empty() ? label : name);
    for (auto& [key, value] : j.items())
        if (std::find(k_object_keys.begin(), k_object_keys.end(), key) == k_object_keys.end())
            error(here, {}, key, "unknown object key" + hint(key, k_object_keys));

    // Still -1 after a template that is not a text or could not be had; a plain node then takes
    // its place, so the rest of the object is read all the same.
    int index = -1;
    if (auto t = j.find("template"); t != j.end()) {
        if (!t->is_string()) {
            error(here, {}, "template", "expected a template name (text), found " + json_kind(*t));
        } else {
            auto data = lib_.get(
                t->get<std::string>(), true, errors_,
                [&](std::string m) { error(here, {}, "template", std::move(m)); },
                here_for_template(here));
            if (data) index = insert_template(*data, parent);
        }
    } else if (name.empty() && default_name.empty() && j.find("name") == j.end()) {
        // The last test leaves out a name that is present but bad, since that was reported above.
        error(here, {}, "name", "every object needs a name");
    }
    if (index < 0) index = new_node(parent);
    {
        // This block ends the reference before children are added: their nodes can make tree.nodes
        // reallocate. Code after it indexes the vector afresh for the same reason.
        Node_data& n = tree.nodes[static_cast<size_t>(index)];
        if (!name.empty()) n.name = name;
        // The object's own name wins over the template's, and only a node with neither gets
        // default_name or, failing that, a label such as "children[2]".
        if (n.name.empty()) n.name = default_name.empty() ? label : default_name;
        // Runs once the name is settled and before path_of and depths_ are used for the new nodes.
        index_nodes_from(static_cast<size_t>(index));
        here = path_of(index);
    }
    int deepest = 0;
    // Everything from `index` to the end belongs to this object, as its children from the JSON are
    // not added yet. The check at the top covers only the object itself: a template three levels
    // deep, put one level above the limit's last allowed parent depth, could still pass it and
    // reach too far down.
    for (size_t i = static_cast<size_t>(index); i < tree.nodes.size(); ++i)
        deepest = std::max(deepest, depths_[i]);
    if (deepest > k_max_object_depth) {
        error(here, {}, "template",
              "the template's objects nest " + std::to_string(deepest) +
                  " levels deep here, beyond the limit of " + std::to_string(k_max_object_depth));
        // The copied nodes stay in the tree and their index is returned, but the object's tag,
        // components, children and other keys are not read.
        return index;
    }

    // From here on a missing or rejected key leaves the node's value alone, so a template copy
    // keeps what the template set.
    if (auto it = j.find("tag"); it != j.end()) {
        if (it->is_string() && !it->get<std::string>().empty())
            tree.nodes[static_cast<size_t>(index)].tag = it->get<std::string>();
        else
            error(here, {}, "tag", "expected a non-empty text, found " + json_quote(*it));
    }
    if (auto it = j.find("layer"); it != j.end()) {
        // The range is tested as long long before narrowing; otherwise 4294967296 would turn into
        // layer 0. A number written as 3.0 is not an integer to the parser and is refused.
        if (it->is_number_integer() && it->get<long long>() >= 0 && it->get<long long>() <= 31)
            tree.nodes[static_cast<size_t>(index)].layer = it->get<int>();
        else
            error(here, {}, "layer", "expected a whole number from 0 to 31, found " + json_quote(*it));
    }
    if (auto it = j.find("active"); it != j.end()) {
        if (it->is_boolean())
            tree.nodes[static_cast<size_t>(index)].active = it->get<bool>();
        else
            error(here, {}, "active", "expected true or false, found " + json_quote(*it));
    }
    for (const char* key : {"position", "rotation", "scale"}) {
        auto it = j.find(key);
        if (it == j.end()) continue;
        if (auto v = read_vec3(*it, here, key)) {
            // The first letter is enough to tell the three keys apart; a further key starting with
            // 'p' or 'r' would be stored in the wrong member.
            Node_data& n = tree.nodes[static_cast<size_t>(index)];
            (key[0] == 'p' ? n.position : key[0] == 'r' ? n.rotation : n.scale) = *v;
        }
    }
    if (auto it = j.find("components"); it != j.end()) {
        if (it->is_array())
            add_components(*it, index);
        else
            error(here, {}, "components", "expected a list of components, found " + json_kind(*it));
    }
    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array()) {
            error(here, {}, "children", "expected a list of objects, found " + json_kind(*it));
        } else {
            // These come in addition to children the template brought along. A refused child
            // returns -1, which is ignored here so that its siblings are still read. Equal names
            // among siblings are accepted at this point and matter only when a path has to pass
            // through them.
            for (size_t i = 0; i < it->size(); ++i)
                add_node((*it)[i], index, "children[" + std::to_string(i) + "]");
        }
    }
    return index;
}

// Gives every usable entry of the list a component slot on the node and queues the entry; field
// values are not looked at yet. Having all slots in place first lets a reference find components
// that are listed later.
void File_compiler::add_components(const Json& list, int node) {
    const std::string here = path_of(node);
    std::map<const Component_type*, int> seen;  // entries of each type so far in this list
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& entry = list[i];
        const std::string label = "components[" + std::to_string(i) + "]";
        if (!entry.is_object()) {
            error(here, label, {},
                  "expected a component object {\"type\": ...}, found " + json_kind(entry));
            continue;
        }
        auto t = entry.find("type");
        if (t == entry.end() || !t->is_string()) {
            error(here, label, "type", "every component needs a \"type\" (text)");
            continue;
        }
        const std::string type_name = t->get<std::string>();
        const Component_type* type = registry_.find(type_name);
        if (!type) {
            std::vector<std::string> names;
            for (auto* ct : registry_.types()) names.push_back(ct->name);
            error(here, type_name, {},
                  "unknown component type" + hint(type_name, names, "registered"));
            continue;
        }
        // A type can be registered and still have no `make`; such an entry gets no slot.
        if (!type->make) {
            error(here, type_name, {}, "this type cannot be placed in a scene");
            continue;
        }
        // On a template copy, the n-th entry of a type sets the template's n-th component of
        // that type; entries beyond those add components.
        auto& components = tree.nodes[static_cast<size_t>(node)].components;
        // Say a template holds types A, B, A. Two entries of A want 0 and 1 and get slots 0 and 2;
        // a third wants 2, finds nothing and is appended as slot 3. On a plain node the counting
        // keeps a second A from being merged into the first. Entries refused above are not
        // counted.
        int wanted = seen[type]++;
        int slot = -1;
        // `count` goes up only on a matching type, because && skips its right side otherwise.
        for (size_t k = 0, count = 0; k < components.size(); ++k)
            if (components[k].type == type && static_cast<int>(count++) == wanted) {
                slot = static_cast<int>(k);
                break;
            }
        if (slot < 0) {
            components.push_back({type, true, {}});
            slot = static_cast<int>(components.size()) - 1;
        }
        // Node and component are kept as indices, since both vectors can still grow and move their
        // elements. The entry is kept by address.
        pending_.push_back({node, slot, &entry});
    }
}

// Call this after the last add_node: nodes added later would be missing from roots_ and children_,
// and their component entries would stay uncompiled. The hierarchy is built first because
// compile() reaches resolve(), which walks it.
void File_compiler::finish() {
    // Both are rebuilt from the parent indices, so children are listed in node order.
    children_.assign(tree.nodes.size(), {});
    roots_.clear();
    for (size_t i = 0; i < tree.nodes.size(); ++i) {
        int p = tree.nodes[i].parent;
        if (p < 0)
            roots_.push_back(static_cast<int>(i));
        else
            children_[static_cast<size_t>(p)].push_back(static_cast<int>(i));
    }
    // Entries run in the order they were queued. The reference `c` stays valid throughout its turn
    // because compiling values adds neither nodes nor components.
    for (const Pending& p : pending_) {
        Component_data& c =
            tree.nodes[static_cast<size_t>(p.node)].components[static_cast<size_t>(p.component)];
        for (auto& [key, value] : p.json->items()) {
            if (key == "type") continue;
            Where w{p.node, c.type->name, key};
            // Handled ahead of the field lookup, so a component field called "enabled" could not
            // be set from JSON.
            if (key == "enabled") {
                if (value.is_boolean())
                    c.enabled = value.get<bool>();
                else
                    error(w, "expected true or false, found " + json_quote(value));
                continue;
            }
            const Field_info* field = c.type->field(key);
            if (!field) {
                std::vector<std::string> names{"enabled"};
                for (auto& f : c.type->fields) names.push_back(f.name);
                error(w, "unknown field" + hint(key, names, "fields"));
                continue;
            }
            std::optional<Data_value> v = compile(value, field->type, w);
            // The error is already reported; the field keeps the template's value, or stays unset
            // if there was none.
            if (!v) continue;
            // Subtracting pointers gives the field's position, which relies on field() returning a
            // pointer into this same `fields` vector.
            size_t index = static_cast<size_t>(field - c.type->fields.data());
            // A template copy may already hold a value for this field. Replacing it keeps one
            // value per index.
            auto existing = std::find_if(c.fields.begin(), c.fields.end(),
                                         [&](auto& f) { return f.index == index; });
            if (existing != c.fields.end())
                existing->value = std::move(*v);
            else
                c.fields.push_back({index, std::move(*v)});
        }
        // Puts the values in the order of the type's field list, whatever order the JSON keys or
        // the template's values came in.
        std::sort(c.fields.begin(), c.fields.end(),
                  [](auto& a, auto& b) { return a.index < b.index; });
    }
}

// Follows a path of names from the roots down and returns the node's index, or -1 with the reason
// in `why`. It reads roots_ and children_, so finish() must have filled them. For "A/B" the first
// round takes "A" among the roots and moves start to 2, the second takes "B" among A's children
// and moves start to 4, past the end.
int File_compiler::resolve(std::string_view path, std::string& why) const {
    if (path.empty()) {
        why = "empty path";
        return -1;
    }
    const std::vector<int>* level = &roots_;
    int current = -1;
    size_t start = 0;
    // The <= matters for a trailing slash: after "A" in "A/", start equals the size, and one more
    // round finds the empty name and reports it instead of accepting the path.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view segment = path.substr(start, end - start);
        if (segment.empty()) {
            why = "path '" + std::string(path) + "' has an empty name";
            return -1;
        }
        int found = -1, count = 0;
        // Goes on after the first match to count duplicates, because quietly taking the first
        // would make a reference depend on node order.
        for (int i : *level)
            if (tree.nodes[static_cast<size_t>(i)].name == segment) {
                if (found < 0) found = i;
                ++count;
            }
        const std::string seg(segment);
        if (count == 0) {
            why = current < 0 ? "no root object is named '" + seg + "'"
                              : "'" + path_of(current) + "' has no child named '" + seg + "'";
            return -1;
        }
        if (count > 1) {
            why = "ambiguous: " + std::to_string(count) + " objects are named '" + seg + "' " +
                  (current < 0 ? std::string("at the root") : "under '" + path_of(current) + "'");
            return -1;
        }
        current = found;
        level = &children_[static_cast<size_t>(found)];
        start = end + 1;
    }
    return current;
}

std::optional<float> File_compiler::number(const Json& j, const Where& w, const std::string& what) {
    if (j.is_number()) {
        double d = j.get<double>();
        // The limit is checked on the double, before the cast, since a value such as 1e39 does not
        // fit a float.
        if (std::isfinite(d) && std::fabs(d) <= FLT_MAX) return static_cast<float>(d);
        error(w, "number " + json_quote(j) + " is out of range");
        return std::nullopt;
    }
    error(w, "expected " + what + ", found " + json_kind(j) + " " + json_quote(j));
    return std::nullopt;
}

// Compiles one JSON value to the form `type` asks for. An empty result means the error was already
// reported with `w` as its place, so callers only pass the failure on. Lists and records call back
// into this function for their parts.
std::optional<Data_value> File_compiler::compile(const Json& j, const Value_type& type,
                                                 const Where& w) {
    auto wrong = [&](const std::string& expected) -> std::optional<Data_value> {
        error(w, "expected " + expected + ", found " + json_kind(j) + " " + json_quote(j));
        return std::nullopt;
    };
    auto plain = [](auto v) { return std::optional<Data_value>(Data_value{Value(std::move(v))}); };
    switch (type.kind) {
        case Value_kind::integer: {
            static const std::string range = " is out of range (a whole number from " +
                                             std::to_string(INT_MIN) + " to " +
                                             std::to_string(INT_MAX) + ")";
            // Digits beyond 64 bits reach us as a double: the fault is the size, not a fraction.
            if (j.is_number_float() && std::isfinite(j.get<double>()) &&
                std::trunc(j.get<double>()) == j.get<double>() &&
                std::fabs(j.get<double>()) > static_cast<double>(INT_MAX)) {
                error(w, "number " + json_quote(j) + range);
                return std::nullopt;
            }
            // This refuses 2.0 as well as 2.5, because the parser stores anything written with a
            // fraction as a float.
            if (!j.is_number_integer()) return wrong("a whole number");
            // Unsigned values are compared as unsigned: read as long long, 18446744073709551615
            // would become -1 and pass the signed test.
            if (j.is_number_unsigned()
                    ? j.get<unsigned long long>() > static_cast<unsigned long long>(INT_MAX)
                    : (j.get<long long>() < INT_MIN || j.get<long long>() > INT_MAX)) {
                error(w, "whole number " + json_quote(j) + range);
                return std::nullopt;
            }
            return plain(j.get<int>());
        }
        case Value_kind::floating: {
            auto f = number(j, w, "a number");
            if (!f) return std::nullopt;
            return plain(*f);
        }
        case Value_kind::boolean:
            if (!j.is_boolean()) return wrong("true or false");
            return plain(j.get<bool>());
        case Value_kind::text:
            if (!j.is_string()) return wrong("a text");
            return plain(j.get<std::string>());
        case Value_kind::enumeration: {
            const Enum_info* info = registry_.find_enum(type.type);
            if (!info) {
                error(w, "enumeration " + registry_.display_name(type.type) + " is not registered");
                return std::nullopt;
            }
            std::vector<std::string> names;
            for (auto& [n, v] : info->values) names.push_back(n);
            if (j.is_string()) {
                if (const int* v = info->value_of(j.get<std::string>())) return plain(*v);
                error(w, "'" + j.get<std::string>() + "' is not a " + info->name +
                             hint(j.get<std::string>(), names, "one of"));
                return std::nullopt;
            }
            if (j.is_number_integer()) {
                // The number must also belong to a listed value, not just fit an int. Testing the
                // range first keeps 4294967296 from being narrowed to 0 and accepted as the value
                // 0.
                if (j.get<long long>() >= INT_MIN && j.get<long long>() <= INT_MAX &&
                    info->name_of(j.get<int>()))
                    return plain(j.get<int>());
                error(w, json_quote(j) + " is not a value of " + info->name);
                return std::nullopt;
            }
            return wrong("a name of " + info->name + " (text) or its value (whole number)");
        }
        case Value_kind::vec2:
        case Value_kind::vec3: {
            size_t n = type.kind == Value_kind::vec2 ? 2 : 3;
            if (!j.is_array() || j.size() != n) return wrong(n == 2 ? "[x, y]" : "[x, y, z]");
            float c[3] = {0, 0, 0};
            for (size_t i = 0; i < n; ++i) {
                auto f = number(j[i], w, "a number");
                if (!f) return std::nullopt;
                c[i] = *f;
            }
            if (n == 2) return plain(Vec2{c[0], c[1]});
            return plain(Vec3{c[0], c[1], c[2]});
        }
        case Value_kind::color: {
            if (j.is_string()) {
                std::string s = j.get<std::string>();
                // Seven characters are '#' and three pairs of digits, nine add a pair for alpha.
                // Checking every digit here means std::stoi below cannot throw.
                bool hex = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                           std::all_of(s.begin() + 1, s.end(), [](char ch) {
                               return std::isxdigit(static_cast<unsigned char>(ch));
                           });
                if (!hex) return wrong("a colour [r, g, b(, a)] or \"#RRGGBB(AA)\"");
                // Reads the pair of hex digits at `at` and scales it to 0..1. "#FF8000" gives
                // 255/255 = 1, 128/255 = about 0.5 and 0, with alpha 1 as the text has no fourth
                // pair.
                auto byte = [&](size_t at) {
                    return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f;
                };
                return plain(Color{byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f});
            }
            if (!j.is_array() || (j.size() != 3 && j.size() != 4))
                return wrong("a colour [r, g, b(, a)] or \"#RRGGBB(AA)\"");
            // Starting from ones leaves alpha at 1 when only three numbers are given.
            float c[4] = {1, 1, 1, 1};
            for (size_t i = 0; i < j.size(); ++i) {
                auto f = number(j[i], w, "a number");
                if (!f) return std::nullopt;
                c[i] = *f;
            }
            return plain(Color{c[0], c[1], c[2], c[3]});
        }
        case Value_kind::object_ref: {
            if (j.is_null()) return plain(static_cast<Scene_object*>(nullptr));
            // contains() must come before [], which may not be used on a constant JSON object for
            // a key it lacks. The size test refuses extra keys.
            if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string() || j.size() != 1)
                return wrong("{\"ref\": \"Path/To/Object\"} or null");
            std::string why;
            int node = resolve(j["ref"].get<std::string>(), why);
            if (node < 0) {
                error(w, "reference '" + j["ref"].get<std::string>() + "' names nothing: " + why);
                return std::nullopt;
            }
            // The link holds an index into tree.nodes rather than an address, which is why
            // insert_template has to shift copied values.
            return Data_value{Object_link{node}};
        }
        case Value_kind::component_ref:
            return compile_component_ref(j, type, w);
        case Value_kind::template_ref: {
            if (j.is_null()) return plain(Template_ref());
            if (!j.is_object() || !j.contains("template") || !j["template"].is_string() ||
                j.size() != 1)
                return wrong("{\"template\": \"name\"} or null");
            auto data = lib_.get(
                j["template"].get<std::string>(), false, errors_,
                [&](std::string m) { error(w, std::move(m)); }, here_for_template(path_of(w.node)));
            if (!data) return std::nullopt;
            // The reference shares ownership of the template's data; unlike an object's "template"
            // key, it adds no nodes to the tree.
            return plain(Template_ref(std::shared_ptr<const Template_source>(data)));
        }
        case Value_kind::event:
            return compile_listeners(j, type, w);
        case Value_kind::record:
            return compile_record(j, type, w);
        case Value_kind::list: {
            if (!j.is_array()) return wrong("a list [...]");
            Data_list out;
            // A bad element does not stop the loop, so the others are checked too, but one failure
            // discards the whole list. The index is added to the field name, as in "points[2]", to
            // show which element is meant.
            bool ok = true;
            for (size_t i = 0; i < j.size(); ++i) {
                Where item = w;
                item.field += "[" + std::to_string(i) + "]";
                if (auto v = compile(j[i], *type.element, item))
                    out.push_back(std::move(*v));
                else
                    ok = false;
            }
            if (!ok) return std::nullopt;
            return Data_value{std::move(out)};
        }
    }
    return std::nullopt;
}

// Finds the component a reference means. With "component" it is the first one of exactly that type
// on the object; without it, the first one whose type fits the field. Slots were all handed out
// before finish() ran, so the order of the JSON does not matter.
std::optional<Data_value> File_compiler::compile_component_ref(const Json& j,
                                                               const Value_type& type,
                                                               const Where& w) {
    const std::string wanted = registry_.display_name(type.type);
    if (j.is_null()) return Data_value{Value(static_cast<Component*>(nullptr))};
    bool shape_ok =
        j.is_object() && j.contains("ref") && j["ref"].is_string() &&
        (j.size() == 1 || (j.size() == 2 && j.contains("component") && j["component"].is_string()));
    if (!shape_ok) {
        error(w, "expected {\"ref\": \"Path/To/Object\", \"component\": \"" + wanted +
                     "\"} or null, found " + json_quote(j));
        return std::nullopt;
    }
    const std::string path = j["ref"].get<std::string>();
    std::string why;
    int node = resolve(path, why);
    if (node < 0) {
        error(w, "reference '" + path + "' names nothing: " + why);
        return std::nullopt;
    }
    const auto& components = tree.nodes[static_cast<size_t>(node)].components;
    if (j.contains("component")) {
        const std::string name = j["component"].get<std::string>();
        const Component_type* named = registry_.find(name);
        if (!named) {
            error(w, "unknown component type '" + name + "' in reference '" + path + "'");
            return std::nullopt;
        }
        // Checked before the search, so a type the field cannot take is reported as such even when
        // the object has one.
        if (!named->fits(type)) {
            error(w, "wrong component type: the field takes a " + wanted + ", and a " + name +
                         " is not one");
            return std::nullopt;
        }
        for (size_t k = 0; k < components.size(); ++k)
            if (components[k].type == named)
                return Data_value{Component_link{node, static_cast<int>(k)}};
        error(w, "reference '" + path + "' names nothing: that object has no " + name);
        return std::nullopt;
    }
    // Collects the names of the components passed over, used only in the message if none fits.
    std::string present;
    for (size_t k = 0; k < components.size(); ++k) {
        if (components[k].type->fits(type))
            return Data_value{Component_link{node, static_cast<int>(k)}};
        present += (present.empty() ? "" : ", ") + components[k].type->name;
    }
    error(w, "reference '" + path + "' names nothing: that object has no " + wanted +
                 (present.empty() ? " (it has no components)" : " (it has " + present + ")"));
    return std::nullopt;
}

// Produces one value for each field of the record, in the order of type.fields and not of the JSON
// keys, so a value's position tells which field it belongs to. Skipping a field would shift those
// after it, hence the default is put in for one left out.
std::optional<Data_value> File_compiler::compile_record(const Json& j, const Value_type& type,
                                                        const Where& w) {
    const std::string record = registry_.display_name(type.type);
    if (!j.is_object()) {
        error(w, "expected " + record + " as {\"field\": value, ...}, found " + json_kind(j) +
                     " " + json_quote(j));
        return std::nullopt;
    }
    std::vector<std::string> names;
    for (const Record_field& f : *type.fields) names.push_back(f.name);
    // Unknown keys and bad values both clear this, yet the remaining fields are still compiled to
    // report their errors as well.
    bool ok = true;
    for (auto& [key, v] : j.items())
        if (std::find(names.begin(), names.end(), key) == names.end()) {
            error(w, "unknown field '" + key + "' of " + record + hint(key, names, "fields"));
            ok = false;
        }
    // Fields left out keep the record's construction defaults.
    Data_list out;
    for (const Record_field& f : *type.fields) {
        auto it = j.find(f.name);
        if (it == j.end()) {
            out.push_back(Data_value{f.default_value});
            continue;
        }
        Where item = w;
        item.field += "." + f.name;
        if (auto v = compile(*it, f.type, item))
            out.push_back(std::move(*v));
        else
            ok = false;
    }
    if (!ok) return std::nullopt;
    return Data_value{std::move(out)};
}

// Compiles an event's listeners to links made of node, component slot, method name and argument.
// Each listener is checked in turn for its shape, object, component, method and argument, and is
// dropped at the first step that fails. One failure discards the whole list, after the others have
// been checked.
std::optional<Data_value> File_compiler::compile_listeners(const Json& j, const Value_type& type,
                                                           const Where& w) {
    if (!j.is_array()) {
        error(w,
              "expected a list of listeners [{\"object\": ..., \"component\": ..., \"method\": "
              "...}], found " +
                  json_kind(j));
        return std::nullopt;
    }
    // The value a value event passes, as an index of Method_arg (0: a parameterless event).
    size_t passed = 0;
    // These numbers must agree with Method_info::argument and with the order of arg_names below.
    // An event of another type leaves 0 and needs either a method without an argument or an
    // "argument" in the JSON.
    if (type.type == typeid(int)) passed = 1;
    if (type.type == typeid(float)) passed = 2;
    if (type.type == typeid(bool)) passed = 3;
    if (type.type == typeid(std::string)) passed = 4;
    Listener_links out;
    bool ok = true;
    static const std::vector<std::string> keys = {"object", "component", "method", "argument"};
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& l = j[i];
        Where item = w;
        item.field += "[" + std::to_string(i) + "]";
        auto fail = [&](std::string m) {
            error(item, std::move(m));
            ok = false;
        };
        if (!l.is_object() || !l.contains("object") || !l["object"].is_string() ||
            !l.contains("component") || !l["component"].is_string() || !l.contains("method") ||
            !l["method"].is_string()) {
            fail("expected {\"object\": path, \"component\": type, \"method\": name}, found " +
                 json_quote(l));
            continue;
        }
        // A flag is needed because `continue` inside the inner loop would only go to the next key,
        // not to the next listener.
        bool bad_key = false;
        for (auto& [key, v] : l.items())
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
                fail("unknown listener key '" + key + "'" + hint(key, keys));
                bad_key = true;
            }
        if (bad_key) continue;
        const std::string path = l["object"].get<std::string>();
        const std::string type_name = l["component"].get<std::string>();
        const std::string method = l["method"].get<std::string>();
        std::string why;
        int node = resolve(path, why);
        if (node < 0) {
            fail("listener object '" + path + "' names nothing: " + why);
            continue;
        }
        const Component_type* target = registry_.find(type_name);
        if (!target) {
            fail("unknown component type '" + type_name + "' in listener");
            continue;
        }
        const auto& components = tree.nodes[static_cast<size_t>(node)].components;
        int slot = -1;
        // Takes the first component of exactly this type; a second one on the same object cannot
        // be chosen.
        for (size_t k = 0; k < components.size() && slot < 0; ++k)
            if (components[k].type == target) slot = static_cast<int>(k);
        if (slot < 0) {
            fail("listener object '" + path + "' has no " + type_name);
            continue;
        }
        std::vector<const Method_info*> overloads = target->methods_named(method);
        if (overloads.empty()) {
            std::vector<std::string> names;
            for (auto& m : target->methods) names.push_back(m.name);
            fail(type_name + " has no method '" + method + "'" + hint(method, names, "methods"));
            continue;
        }
        // Indexed by the method's argument kind, 0 to 4, so a new kind needs an entry here.
        static const char* arg_names[] = {"no argument", "a whole number", "a number",
                                          "true or false", "a text"};
        // Lists what the overloads accept, for messages: overloads of kinds 0 and 2 give "no
        // argument or a number".
        std::string takes;
        for (auto* m : overloads)
            takes += (takes.empty() ? "" : " or ") + std::string(arg_names[m->argument]);
        Method_arg arg;
        auto has = [&](size_t kind) { return target->method(method, kind) != nullptr; };
        if (!l.contains("argument")) {
            // A value event passes its value to a method that takes it.
            if (!has(0) && !(passed != 0 && has(passed))) {
                fail("method '" + method + "' of " + type_name + " takes " + takes +
                     "; give an \"argument\"");
                continue;
            }
        } else {
            const Json& a = l["argument"];
            // The order decides between overloads. A 3 goes to the whole-number overload if there
            // is one and otherwise to the number overload, as does a whole number too large for an
            // int. 3.5 can only match the number overload.
            if (a.is_boolean() && has(3)) {
                arg = a.get<bool>();
            } else if (a.is_string() && has(4)) {
                arg = a.get<std::string>();
            } else if (a.is_number_integer() && has(1) && a.get<long long>() >= INT_MIN &&
                       a.get<long long>() <= INT_MAX) {
                arg = a.get<int>();
            } else if (a.is_number() && has(2) && std::isfinite(a.get<double>()) &&
                       std::fabs(a.get<double>()) <= FLT_MAX) {
                arg = a.get<float>();
            } else {
                fail("method '" + method + "' of " + type_name + " takes " + takes + ", not " +
                     json_kind(a) + " " + json_quote(a));
                continue;
            }
        }
        out.push_back({node, slot, method, std::move(arg)});
    }
    // Reached after all listeners were tried, so the errors of each are already reported.
    if (!ok) return std::nullopt;
    return Data_value{std::move(out)};
}

}  // namespace platform::loading

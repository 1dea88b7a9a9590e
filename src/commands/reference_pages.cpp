/*
 * Turns the type registry and the key table into reference text as JSON, plain text or Markdown.
 * component_reference constructs a sample of each component type through Fresh_components and
 * reads its fields, so the defaults shown are those a new component really has. default_json
 * converts the values; the text and Markdown forms then pass them through add_rows and
 * default_text into Row entries, while the JSON form uses them directly. key_name_reference walks
 * its table and needs no engine. Entries keep the order of the registry and of the key table.
 */
#include "commands/reference_pages.h"

#include <cctype>
#include <sstream>

#include "platform/assets/json_file.h"
#include "platform/input/key_code.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_dump.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_registry.h"

namespace platform {

namespace {

// A field's type for readers: enumerations list their names.
std::string type_text(const Type_registry& registry, const Value_type& type) {
    // An enumeration the registry does not know falls through to the general description at the
    // end.
    if (type.kind == Value_kind::enumeration)
        if (const Enum_info* e = registry.find_enum(type.type)) {
            // Up to 12 values are joined as "Low | High"; from 13 on only the enumeration's name
            // is given. The bars would split a Markdown table cell, which is why cell() escapes
            // them later.
            std::string names;
            // Long enumerations (the key codes) are named, not listed.
            if (e->values.size() > 12) return e->name + " (a key name, docs/key_names.md)";
            for (auto& [name, value] : e->values) names += (names.empty() ? "" : " | ") + name;
            return e->name + ": " + names;
        }
    // Recursion spells out nested lists, so a list of lists of an enumeration still ends in its
    // value names.
    if (type.kind == Value_kind::list && type.element)
        return "list of " + type_text(registry, *type.element);
    return registry.describe(type);
}

// The value must hold the C++ type its kind stands for, since each case reads it with as<>()
// before converting. Lists and records call this again for their parts. A kind without a case ends
// as null.
Json default_json(const Type_registry& registry, const Value& v, const Value_type& type) {
    switch (type.kind) {
        case Value_kind::integer:
            return v.as<int>();
        case Value_kind::floating:
            return json_float(v.as<float>());
        case Value_kind::boolean:
            return v.as<bool>();
        case Value_kind::text:
            return v.as<std::string>();
        case Value_kind::enumeration: {
            // A number that has no name in the enumeration, or whose enumeration is not
            // registered, is written as the number itself.
            const Enum_info* e = registry.find_enum(type.type);
            const std::string* name = e ? e->name_of(v.as<int>()) : nullptr;
            return name ? Json(*name) : Json(v.as<int>());
        }
        case Value_kind::vec2: {
            const Vec2 p = v.as<Vec2>();
            return Json::array({json_float(p.x), json_float(p.y)});
        }
        case Value_kind::vec3: {
            const Vec3 p = v.as<Vec3>();
            return Json::array({json_float(p.x), json_float(p.y), json_float(p.z)});
        }
        case Value_kind::color: {
            const Color c = v.as<Color>();
            return Json::array(
                {json_float(c.r), json_float(c.g), json_float(c.b), json_float(c.a)});
        }
        case Value_kind::object_ref:
        case Value_kind::component_ref:
        case Value_kind::template_ref:
            return nullptr;  // set in the scene
        case Value_kind::event:
            return Json::array();
        case Value_kind::list: {
            Json out = Json::array();
            // Without an element type the items cannot be interpreted, so each becomes null and
            // the list keeps its length.
            for (const Value& item : v.as<std::vector<Value>>())
                out.push_back(type.element ? default_json(registry, item, *type.element) : Json());
            return out;
        }
        case Value_kind::record: {
            Json out = Json::object();
            // A record's values carry no names; value i belongs to field i of the type. The loop
            // stops at the shorter of the two.
            const auto& values = v.as<std::vector<Value>>();
            if (type.fields)
                for (size_t i = 0; i < type.fields->size() && i < values.size(); ++i)
                    out[(*type.fields)[i].name] =
                        default_json(registry, values[i], (*type.fields)[i].type);
            return out;
        }
    }
    return nullptr;
}

// Null is tested before the event kind, so an event whose component could not be made reads
// "none", not "no listeners". Strings keep their JSON quotes, which tells the text "5" from the
// number 5.
std::string default_text(const Json& j, const Value_type& type) {
    if (j.is_null()) return "none";
    if (type.kind == Value_kind::event) return "no listeners";
    if (j.is_string()) return j.get<std::string>().empty() ? "\"\"" : j.dump();
    return j.dump();
}

// The argument is an index into this table, so the order of the names must match the numbering in
// Method_info. 0 gives an empty name, shown as empty parentheses, and an index past the end gives
// "?".
const char* argument_name(size_t argument) {
    static const char* const names[] = {"", "int", "float", "bool", "text"};
    return argument < std::size(names) ? names[argument] : "?";
}

// Holds plain text; escaping for Markdown is left to the moment a row is printed, so the text form
// can use the same rows.
struct Row {
    std::string name, type, default_value, doc;
};

// A field's rows: the field itself, and for a record (or a list of records) one row per part.
void add_rows(const Type_registry& registry, const std::string& name, const Value_type& type,
              const Json& default_value, const std::string& doc, std::vector<Row>& rows) {
    rows.push_back({name, type_text(registry, type), default_text(default_value, type), doc});
    // Points at the record type itself or at the list's element type, and is null for everything
    // else, which then has just its one row.
    const Value_type* record =
        type.kind == Value_kind::record ? &type
        : type.kind == Value_kind::list && type.element && type.element->kind == Value_kind::record
            ? type.element.get()
            : nullptr;
    if (!record || !record->fields) return;
    // A record named range with a part min gives the row range.min; a list of records named waves
    // with a part count gives waves[].count. Deeper records extend the prefix in the same way.
    const std::string prefix = name + (record == &type ? "." : "[].");
    // The parts' defaults come from the record type's own declaration, not from the value in the
    // component. A list that starts empty has no item to read them from, yet its parts still get
    // their rows.
    for (const Record_field& f : *record->fields)
        add_rows(registry, prefix + f.name, f.type, default_json(registry, f.default_value, f.type),
                 f.doc, rows);
}

// Components as constructed, each on an inactive object of an engine of their own, never woken:
// some getters read their object.
class Fresh_components {
  public:
    // Returns null when the type's create function makes nothing. Otherwise the component sits on
    // an object of engine_, so the pointer must not be used after this Fresh_components is gone.
    // The holder is made inactive before the component is attached, so that it does not join an
    // active object even briefly.
    const Component* of(const Component_type& t) {
        std::unique_ptr<Component> made = t.create();
        if (!made) return nullptr;
        Scene_object& holder = engine_.create_object(t.name);
        holder.set_active(false);
        return &holder.attach(std::move(made), t.hooks, false);
    }

  private:
    Engine engine_;
};

// Makes a new component on each call. When there is none to read, the defaults are null and the
// rows show "none".
std::vector<Row> rows_of(const Type_registry& registry, const Component_type& t,
                         Fresh_components& made) {
    std::vector<Row> rows;
    const Component* fresh = made.of(t);
    for (const Field_info& f : t.fields) {
        const Json d = fresh ? default_json(registry, f.get(*fresh), f.type) : Json();
        add_rows(registry, f.name, f.type, d, f.doc, rows);
    }
    return rows;
}

// Gives a list such as "stop(), set_speed(float)", and an empty string for a type without methods.
std::string methods_text(const Component_type& t) {
    std::string out;
    for (const Method_info& m : t.methods)
        out += (out.empty() ? "" : ", ") + m.name + "(" + argument_name(m.argument) + ")";
    return out;
}

// A bare bar would end the table cell, so "Low | High" becomes "Low \| High".
std::string cell(std::string text) {
    std::string out;
    for (char c : text) out += c == '|' ? std::string("\\|") : std::string(1, c);
    return out;
}

}  // namespace

// The match is exact, capitals included. On false, format keeps the value it had.
bool parse_reference_format(const std::string& name, Reference_format& format) {
    if (name == "text")
        format = Reference_format::text;
    else if (name == "json")
        format = Reference_format::json;
    else if (name == "markdown")
        format = Reference_format::markdown;
    else
        return false;
    return true;
}

std::string component_reference(const Type_registry& registry, Reference_format format) {
    std::ostringstream out;
    const std::vector<const Component_type*> types = registry.types();
    // One engine serves all types of the page; each sample has an object of its own in it.
    Fresh_components made;
    if (format == Reference_format::json) {
        Json all = Json::array();
        for (const Component_type* t : types) {
            Json fields = Json::array();
            const Component* fresh = made.of(*t);
            // The JSON form has one entry per registered field and no separate entries for the
            // parts of records. A missing default stays null here instead of becoming the word
            // "none".
            for (const Field_info& f : t->fields)
                fields.push_back(
                    {{"name", f.name},
                     {"type", type_text(registry, f.type)},
                     {"default", fresh ? default_json(registry, f.get(*fresh), f.type) : Json()},
                     {"doc", f.doc}});
            Json methods = Json::array();
            for (const Method_info& m : t->methods)
                methods.push_back({{"name", m.name}, {"argument", argument_name(m.argument)}});
            all.push_back(
                {{"name", t->name}, {"doc", t->doc}, {"fields", fields}, {"methods", methods}});
        }
        return dump_json_text(Json{{"components", all}});
    }
    if (format == Reference_format::text) {
        for (const Component_type* t : types) {
            out << t->name << (t->doc.empty() ? "" : " - " + t->doc) << "\n";
            for (const Row& r : rows_of(registry, *t, made))
                out << "  " << r.name << " (" << r.type << ", default " << r.default_value << ")"
                    << (r.doc.empty() ? "" : ": " + r.doc) << "\n";
            if (!t->methods.empty()) out << "  methods: " << methods_text(*t) << "\n";
        }
        return out.str();
    }
    // What follows is the Markdown form, as the other two have returned. This wording is part of
    // the generated page, so a change here makes the written page stale until the script runs
    // again.
    out << "# Components\n\n"
        << "Every component type that scene and template files may use, with its fields in the "
           "order they are read: the field's type, its value when the file leaves it out, and what "
           "it does. Methods are what an event's listeners may call (with the argument they "
           "take). The scene format itself is in [scenes.md](scenes.md).\n\n"
        << "This page is written by `scripts/write_reference` from the registry of the game's "
           "types (`ragshot --list-components --format markdown`); a test fails while it is "
           "stale. Change a field's line where its type registers it, then run the script.\n\n";
    // Heading anchors as the usual Markdown renderers make them: the name in lower case.
    for (const Component_type* t : types) {
        std::string anchor = t->name;
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which a plain char can hold for bytes outside ASCII.
        for (char& c : anchor) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        out << "- [" << t->name << "](#" << anchor << ")\n";
    }
    for (const Component_type* t : types) {
        out << "\n## " << t->name << "\n\n";
        // The full stop is added here, so a type's registered description should not end in one.
        if (!t->doc.empty()) out << t->doc << ".\n\n";
        std::vector<Row> rows = rows_of(registry, *t, made);
        // Tested so that a type without fields gets a sentence instead of a table header with
        // nothing under it.
        if (!rows.empty()) {
            out << "| Field | Type | Default | Meaning |\n|---|---|---|---|\n";
            for (const Row& r : rows)
                out << "| `" << r.name << "` | " << cell(r.type) << " | " << cell(r.default_value)
                    << " | " << cell(r.doc) << " |\n";
            // The blank line ends the table; without it the Methods line would be taken as one
            // more row.
            out << "\n";
        } else {
            out << "No fields.\n\n";
        }
        if (!t->methods.empty()) out << "Methods: " << methods_text(*t) << ".\n";
    }
    return out.str();
}

// The JSON and Markdown forms give each key's name and numeric code; the text form gives just the
// names, one to a line. As above, Markdown is what remains after the other two have returned.
std::string key_name_reference(Reference_format format) {
    std::ostringstream out;
    if (format == Reference_format::json) {
        Json keys = Json::array();
        for (const Key_code_name& k : k_key_codes)
            keys.push_back({{"name", std::string(k.name)}, {"code", static_cast<int>(k.code)}});
        return dump_json_text(Json{{"keys", keys}});
    }
    if (format == Reference_format::text) {
        for (const Key_code_name& k : k_key_codes) out << k.name << "\n";
        return out.str();
    }
    out << "# Key names\n\n"
        << "The names of keyboard keys, mouse buttons and controller buttons, as input scripts "
           "(`key Space`, [input_scripts.md](input_scripts.md)), key bindings in the settings and "
           "scene fields of the key type write them. Names are matched exactly, capitals "
           "included.\n\n"
        << "This page is written by `scripts/write_reference` from the engine's key table "
           "(`ragshot --list-keys --format markdown`); a test fails while it is stale.\n\n"
        << "| Name | Code |\n|---|---|\n";
    for (const Key_code_name& k : k_key_codes)
        out << "| `" << k.name << "` | " << static_cast<int>(k.code) << " |\n";
    return out.str();
}

}  // namespace platform

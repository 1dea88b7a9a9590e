/*
 * Turns a recorded run into JSON text and back, and gathers what goes with its events: hashes of
 * the scene's files and a copy of the settings store. An Input_recorder appends events to a
 * recording through a callback on Input, to_text writes the recording out, parse reads it back and
 * stops at the first fault, and script() hands the events on as an Input_script. Writer and reader
 * share the name tables and the JSON keys, so a change to the text has to be made on both sides.
 * The fingerprint functions do not touch the text: one walks from a scene to its templates, the
 * other compares two such lists.
 */
#include "platform/input/input_recording.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>

#include "platform/assets/json_file.h"
#include "platform/input/input.h"
#include "platform/store/settings_store.h"

namespace platform {

namespace {

using Type = Input_event::Type;

// Read in both directions, by name_of when writing and by value_of when reading, so recordings
// already written with a name stop parsing once it is respelled here. tap_object has no row, and
// its name in a recording is refused as an unknown type.
constexpr std::pair<Type, std::string_view> k_type_names[] = {
    {Type::key_down, "key_down"},         {Type::key_up, "key_up"},
    {Type::pointer_down, "pointer_down"}, {Type::pointer_move, "pointer_move"},
    {Type::pointer_up, "pointer_up"},     {Type::mouse_motion, "mouse_motion"},
};

// Only pointer events write or read these; mouse_motion carries no button in the text.
constexpr std::pair<Pointer_button, std::string_view> k_button_names[] = {
    {Pointer_button::left, "left"},
    {Pointer_button::right, "right"},
    {Pointer_button::middle, "middle"},
};

// The view points at a literal in the table and so stays valid after the call. A value without a
// row gives an empty view.
template <class Table, class E>
std::string_view name_of(const Table& table, E value) {
    for (const auto& [v, name] : table)
        if (v == value) return name;
    return {};
}

// The return type comes from the table's first column, so one function gives an optional Type or
// an optional Pointer_button. The match is exact, case included: "Left" gives nullopt.
template <class Table>
auto value_of(const Table& table, std::string_view name)
    -> std::optional<std::remove_cvref_t<decltype(table[0].first)>> {
    for (const auto& [v, n] : table)
        if (n == name) return v;
    return std::nullopt;
}

// Separates the events that carry a pointer id and a button from mouse_motion, which has x and y
// alone. event_json and read_event both branch on it, so the fields written are the fields
// demanded back.
bool is_pointer(Type t) {
    return t == Type::pointer_down || t == Type::pointer_move || t == Type::pointer_up;
}

// Writes just the fields that the event's type uses, since read_event fills the others from the
// defaults of Input_event.
Json event_json(const Input_script::Entry& entry) {
    const Input_event& e = entry.event;
    Json j;
    j["frame"] = entry.frame;
    j["type"] = name_of(k_type_names, e.type);
    if (e.type == Type::key_down || e.type == Type::key_up) {
        // read_event passes this name to parse_key_code, so the two functions have to agree on the
        // spelling of each key that gets recorded.
        j["key"] = to_string(e.key);
    } else {
        // Floats widen to doubles exactly, so the text gives back the same float.
        j["x"] = static_cast<double>(e.position.x);
        j["y"] = static_cast<double>(e.position.y);
        if (is_pointer(e.type)) {
            j["pointer"] = e.pointer_id;
            j["button"] = name_of(k_button_names, e.button);
        }
    }
    return j;
}

// The kind has no field of its own: it shows in which of "int", "float" or "text" is present, and
// read_setting takes it from there.
Json setting_json(const Saved_setting& s) {
    Json j;
    j["key"] = s.key;
    switch (s.kind) {
        case Saved_setting::Kind::integer:
            j["int"] = s.integer;
            break;
        case Saved_setting::Kind::real:
            // JSON numbers have no form for NaN or infinity, so these go out as texts. NaN is
            // tested before the sign because it compares false with 0 and would otherwise come out
            // as "-inf".
            if (std::isfinite(s.real))
                j["float"] = static_cast<double>(s.real);
            else
                j["float"] = std::isnan(s.real) ? "nan" : (s.real > 0 ? "inf" : "-inf");
            break;
        case Saved_setting::Kind::text:
            j["text"] = s.text;
            break;
    }
    return j;
}

// Reads one event; the message when it is wrong.
std::string read_event(const Json& j, Input_script::Entry& out) {
    // The tests run from left to right, so a key is looked up only once it is known to exist and
    // converted only once its type is known. After an error `out` may be half filled and has to be
    // dropped, as parse does.
    if (!j.is_object()) return "is not an object";
    if (!j.contains("frame") || !j["frame"].is_number_integer() || j["frame"].get<long long>() < 1)
        return "'frame' must be a whole number from 1";
    out.frame = j["frame"].get<long long>();
    if (!j.contains("type") || !j["type"].is_string()) return "'type' must be a text";
    auto type = value_of(k_type_names, j["type"].get<std::string>());
    if (!type) return "unknown type '" + j["type"].get<std::string>() + "'";
    Input_event& e = out.event;
    e.type = *type;
    if (e.type == Type::key_down || e.type == Type::key_up) {
        if (!j.contains("key") || !j["key"].is_string()) return "'key' must be a key name";
        auto key = parse_key_code(j["key"].get<std::string>());
        if (!key) return "unknown key '" + j["key"].get<std::string>() + "'";
        e.key = *key;
        // A key event is complete here, and an x or y beside it is ignored.
        return "";
    }
    for (const char* axis : {"x", "y"})
        if (!j.contains(axis) || !j[axis].is_number())
            return std::string("'") + axis + "' must be a number";
    e.position = {static_cast<float>(j["x"].get<double>()),
                  static_cast<float>(j["y"].get<double>())};
    // mouse_motion is complete here; its pointer and button keep the defaults of Input_event.
    if (!is_pointer(e.type)) return "";
    // The range is tested as long long before the value is narrowed to int, so 4294967296 is
    // refused and does not wrap to 0.
    if (!j.contains("pointer") || !j["pointer"].is_number_integer() ||
        j["pointer"].get<long long>() < -1 || j["pointer"].get<long long>() > 63)
        return "'pointer' must be -1 (the mouse) or 0..63 (a finger)";
    e.pointer_id = j["pointer"].get<int>();
    if (!j.contains("button") || !j["button"].is_string()) return "'button' must be a text";
    auto button = value_of(k_button_names, j["button"].get<std::string>());
    if (!button) return "unknown button '" + j["button"].get<std::string>() + "'";
    e.button = *button;
    return "";
}

// Takes the first of "int", "float" and "text" that is present with a fitting type, so an entry
// with both "int" and "text" becomes an integer. A value of the wrong type is passed over: {
// "key": "a", "int": 1.5 } ends at the "needs one of" message.
std::string read_setting(const Json& j, Saved_setting& out) {
    if (!j.is_object() || !j.contains("key") || !j["key"].is_string())
        return "needs a 'key' text";
    out.key = j["key"].get<std::string>();
    if (j.contains("int") && j["int"].is_number_integer()) {
        // Read in 64 bits first, so that 2147483648, one past the largest 32-bit value, is
        // reported and not wrapped to a negative setting.
        long long v = j["int"].get<long long>();
        if (v < std::numeric_limits<std::int32_t>::min() ||
            v > std::numeric_limits<std::int32_t>::max())
            return "'int' is out of range for a 32-bit integer";
        out.kind = Saved_setting::Kind::integer;
        out.integer = static_cast<std::int32_t>(v);
    } else if (j.contains("float") && j["float"].is_number()) {
        out.kind = Saved_setting::Kind::real;
        out.real = static_cast<float>(j["float"].get<double>());
    } else if (j.contains("float") && j["float"].is_string()) {
        const std::string v = j["float"].get<std::string>();
        out.kind = Saved_setting::Kind::real;
        // These are the three texts that setting_json writes, and any other spelling is an error.
        if (v == "nan")
            out.real = std::numeric_limits<float>::quiet_NaN();
        else if (v == "inf" || v == "-inf")
            out.real = (v == "inf" ? 1 : -1) * std::numeric_limits<float>::infinity();
        else
            return "'float' must be a number, \"nan\", \"inf\" or \"-inf\"";
    } else if (j.contains("text") && j["text"].is_string()) {
        out.kind = Saved_setting::Kind::text;
        out.text = j["text"].get<std::string>();
    } else {
        return "needs one of 'int', 'float' or 'text'";
    }
    return "";
}

// Opened in binary so that no line ends are translated and the hash depends on the bytes alone.
// "missing" cannot be mistaken for a hash, which has 16 hex digits. An empty file gives the
// starting value, "cbf29ce484222325".
std::string fnv1a64_of_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return "missing";
    std::uint64_t h = 0xcbf29ce484222325ull;
    char buffer[1 << 14];
    // The last read usually fills only part of the buffer and reports failure, but gcount still
    // tells how many bytes arrived. A file of 20000 bytes comes as 16384 and then 3616; the read
    // after that gets 0 and ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        for (std::streamsize i = 0; i < in.gcount(); ++i) {
            // FNV-1a mixes the byte in before it multiplies; the other order gives different
            // hashes. The cast keeps bytes above 127 from being sign-extended into the upper half
            // of h where char is signed.
            h ^= static_cast<unsigned char>(buffer[i]);
            h *= 0x100000001b3ull;
        }
    }
    // Sixteen digits and the closing zero. The format pads with leading zeros, so hashes have one
    // length and can be compared as texts.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}

// Every template name that `j` mentions: object copies and template fields both use the key
// "template" with the name as its text.
void collect_template_names(const Json& j, std::set<std::string>& names) {
    // A "template" key that holds an object or a list is searched like any other value. Numbers,
    // texts and null end the recursion, and the set drops repeated names.
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "template" && it.value().is_string())
                names.insert(it.value().get<std::string>());
            else
                collect_template_names(it.value(), names);
        }
    } else if (j.is_array()) {
        for (const Json& item : j) collect_template_names(item, names);
    }
}

}  // namespace

// Keys and values all go through dump, which escapes the quotes and line breaks that a text such
// as `output` may hold; only the layout around them is written by hand.
std::string Input_recording::to_text() const {
    Json head;
    // parse accepts exactly this number, so raising k_format shuts out every recording written
    // before.
    head["replay"] = k_format;
    head["engine_version"] = engine_version;
    head["scene"] = scene;
    head["seed"] = seed;
    // parse takes null as autoplay off. aim and steer are then not stored and come back as 0 and
    // false, whatever they held here.
    if (autoplay) {
        head["autoplay"] = Json{{"aim", static_cast<double>(aim)}, {"steer", steer}};
    } else {
        head["autoplay"] = nullptr;
    }
    head["dump_scene"] = dump_scene;
    head["frames"] = frames;
    // Set even when there are no files, because parse demands a list under this key; the same goes
    // for "settings" below.
    head["files"] = Json::array();
    for (const Asset_fingerprint& f : files)
        head["files"].push_back(Json{{"file", f.file}, {"fnv1a64", f.hash}});
    head["settings"] = Json::array();
    for (const Saved_setting& s : settings) head["settings"].push_back(setting_json(s));
    head["output"] = output;

    // The header on a few lines, then one event per line, so that a recording reads and diffs
    // well.
    std::ostringstream out;
    out << "{\n";
    // Each header line can end in a comma because "events" always follows as the last key.
    for (auto it = head.begin(); it != head.end(); ++it)
        out << "  " << Json(it.key()).dump() << ": " << it.value().dump() << ",\n";
    out << "  \"events\": [";
    // The separator stands before each event, so no comma is left after the last one. With no
    // events the list closes at once as [].
    for (size_t i = 0; i < events.size(); ++i)
        out << (i ? ",\n    " : "\n    ") << event_json(events[i]).dump();
    out << (events.empty() ? "]\n}\n" : "\n  ]\n}\n");
    return out.str();
}

// add appends as long as the frames do not go down, which parse has checked for events that it
// read, so events of one frame stay in their order.
Input_script Input_recording::script() const {
    Input_script s;
    for (const Input_script::Entry& e : events) s.add(e.frame, e.event);
    return s;
}

// On a fault `recording` is empty and `error` holds the reason; on success `error` is empty. Keys
// that are not asked for here are ignored.
Input_recording::Parsed Input_recording::parse(std::string_view text) {
    auto fail = [](std::string why) { return Parsed{std::nullopt, std::move(why)}; };
    std::string why;
    std::optional<Json> parsed = parse_json(text, why);
    if (!parsed) return fail(why);
    const Json& j = *parsed;
    if (!j.is_object()) return fail("the file is not a JSON object");
    // The format number is settled before the other keys, so a text in another format is refused
    // for that and not for some key it happens to lack.
    if (!j.contains("replay") || !j["replay"].is_number_integer())
        return fail("no 'replay' format number: not a recording of a run");
    if (j["replay"].get<long long>() != k_format)
        return fail("format " + json_quote(j["replay"]) + " is not the one this program reads (" +
                    std::to_string(k_format) + ")");

    Input_recording r;
    auto text_key = [&](const char* key, std::string& out) -> std::string {
        if (!j.contains(key) || !j[key].is_string()) return std::string("'") + key + "' must be a text";
        out = j[key].get<std::string>();
        return "";
    };
    for (auto [key, target] : {std::pair<const char*, std::string*>{"engine_version", &r.engine_version},
                               {"scene", &r.scene},
                               {"output", &r.output}})
        if (std::string e = text_key(key, *target); !e.empty()) return fail(e);
    // text_key lets an empty text through, which is fine for "output" and "engine_version" but not
    // for the scene.
    if (r.scene.empty()) return fail("'scene' is empty");
    // A seed may use all 64 bits, so it is tested and read as unsigned; one above
    // 9223372036854775807 would not fit the long long used for the frame counts.
    if (!j.contains("seed") || !j["seed"].is_number_unsigned())
        return fail("'seed' must be a whole number from 0");
    r.seed = j["seed"].get<std::uint64_t>();
    if (!j.contains("frames") || !j["frames"].is_number_integer() || j["frames"].get<long long>() < 0)
        return fail("'frames' must be a whole number from 0");
    r.frames = j["frames"].get<long long>();
    if (!j.contains("dump_scene") || !j["dump_scene"].is_boolean())
        return fail("'dump_scene' must be true or false");
    r.dump_scene = j["dump_scene"].get<bool>();
    if (!j.contains("autoplay")) return fail("no 'autoplay' (null or { \"aim\", \"steer\" })");
    if (const Json& a = j["autoplay"]; !a.is_null()) {
        if (!a.is_object() || !a.contains("aim") || !a["aim"].is_number() || !a.contains("steer") ||
            !a["steer"].is_boolean())
            return fail("'autoplay' must be null or { \"aim\": number, \"steer\": true or false }");
        r.autoplay = true;
        r.aim = static_cast<float>(a["aim"].get<double>());
        r.steer = a["steer"].get<bool>();
    }

    if (!j.contains("files") || !j["files"].is_array()) return fail("'files' must be a list");
    // Messages count entries from 1, so the element at index 0 is reported as "files entry 1".
    // Settings and events below count the same way.
    for (size_t i = 0; i < j["files"].size(); ++i) {
        const Json& f = j["files"][i];
        if (!f.is_object() || !f.contains("file") || !f["file"].is_string() ||
            !f.contains("fnv1a64") || !f["fnv1a64"].is_string())
            return fail("files entry " + std::to_string(i + 1) +
                        " must be { \"file\": text, \"fnv1a64\": text }");
        r.files.push_back({f["file"].get<std::string>(), f["fnv1a64"].get<std::string>()});
    }
    if (!j.contains("settings") || !j["settings"].is_array())
        return fail("'settings' must be a list");
    for (size_t i = 0; i < j["settings"].size(); ++i) {
        Saved_setting s;
        if (std::string e = read_setting(j["settings"][i], s); !e.empty())
            return fail("settings entry " + std::to_string(i + 1) + ": " + e);
        r.settings.push_back(std::move(s));
    }
    if (!j.contains("events") || !j["events"].is_array()) return fail("'events' must be a list");
    // Checked before the first event is read, so an oversized list is refused without going
    // through its entries.
    if (j["events"].size() > k_max_script_events)
        return fail("'events' holds " + std::to_string(j["events"].size()) + " events, more than the " +
                    std::to_string(k_max_script_events) + " a run may have");
    // Below the lowest frame that read_event accepts, so the first event passes the order test.
    long long last_frame = 0;
    for (size_t i = 0; i < j["events"].size(); ++i) {
        Input_script::Entry entry;
        if (std::string e = read_event(j["events"][i], entry); !e.empty())
            return fail("event " + std::to_string(i + 1) + ": " + e);
        // Equal frames are allowed, as several events may fall in one frame: 12, 12, 30 passes,
        // while 12, 30, 29 stops at event 3.
        if (entry.frame < last_frame)
            return fail("event " + std::to_string(i + 1) + ": frame " +
                        std::to_string(entry.frame) + " comes before the previous event's");
        last_frame = entry.frame;
        r.events.push_back(std::move(entry));
    }
    return Parsed{std::move(r), ""};
}

// The callback keeps a reference to `recording`, and the destructor uses `input_`, so both have to
// outlive this object. Events already in the recording stay, and new ones go after them.
Input_recorder::Input_recorder(Input& input, Input_recording& recording) : input_(input) {
    input_.set_recorder([&recording](long long frame, const Input_event& e) {
        recording.events.push_back({frame, e});
    });
}

// Hands Input an empty callback, so that it no longer holds the one that refers to the recording.
Input_recorder::~Input_recorder() { input_.set_recorder({}); }

// Works through a list of names still to read: visit hashes one file and adds the templates it
// mentions, and the loop goes on until the list is empty. `seen` lets each name in once, so the
// walk ends even when two templates mention each other. A scene that uses A and B, where A uses B
// too, gives three entries. A scene name that is not valid gives none.
std::vector<Asset_fingerprint> fingerprint_scene_files(const Asset_paths& assets,
                                                       std::string_view scene) {
    // Keyed by relative path, which gives the result its sorted order whatever order the files are
    // visited in.
    std::map<std::string, std::string> hashes;
    std::vector<std::string> templates_to_read;
    std::set<std::string> seen;
    auto visit = [&](const std::filesystem::path& file, const std::string& relative) {
        hashes[relative] = fnv1a64_of_file(file);
        std::string ignored;
        std::optional<Json> j = read_json_file(file, ignored);
        if (!j) return;  // a missing or broken file has its hash; the loader names its faults
        std::set<std::string> names;
        collect_template_names(*j, names);
        // A name that is not a valid asset name is dropped before a path is made from it, and gets
        // no entry in the result.
        for (const std::string& name : names)
            if (is_valid_asset_name(name) && seen.insert(name).second)
                templates_to_read.push_back(name);
    };
    if (is_valid_asset_name(scene))
        visit(assets.scene_file(scene), "scenes/" + std::string(scene) + ".json");
    while (!templates_to_read.empty()) {
        // Copied, because pop_back destroys the element and visit may grow the same vector while
        // the name is in use.
        std::string name = templates_to_read.back();
        templates_to_read.pop_back();
        visit(assets.template_file(name), "templates/" + name + ".json");
    }
    std::vector<Asset_fingerprint> out;
    for (auto& [file, hash] : hashes) out.push_back({file, hash});
    return out;
}

// Both lists go into maps first, so their order does not matter, and for a file listed twice the
// last hash counts. Lines about recorded files come first, then those about newly used ones, each
// group sorted by file.
std::vector<std::string> compare_fingerprints(const std::vector<Asset_fingerprint>& recorded,
                                              const std::vector<Asset_fingerprint>& now) {
    std::map<std::string, std::string> before, after;
    for (const auto& f : recorded) before[f.file] = f.hash;
    for (const auto& f : now) after[f.file] = f.hash;
    std::vector<std::string> out;
    // A file missing both then and now gives no line. One that was missing and can now be read
    // counts as changed, since "missing" differs from its hash.
    for (const auto& [file, hash] : before) {
        auto it = after.find(file);
        if (it == after.end())
            out.push_back(file + " is no longer used by the scene");
        else if (it->second == "missing" && hash != "missing")
            out.push_back(file + " is missing");
        else if (it->second != hash)
            out.push_back(file + " has changed");
    }
    for (const auto& [file, hash] : after)
        if (!before.count(file)) out.push_back(file + " is newly used by the scene");
    return out;
}

std::vector<Saved_setting> snapshot_settings(const Settings_store& store) {
    std::vector<Saved_setting> out;
    for (const std::string& key : store.keys()) {
        Saved_setting s;
        s.key = key;
        switch (store.kind_of(key)) {
            case Settings_store::Kind::integer:
                s.kind = Saved_setting::Kind::integer;
                s.integer = store.get_int(key);
                break;
            case Settings_store::Kind::real:
                s.kind = Saved_setting::Kind::real;
                s.real = store.get_float(key);
                break;
            case Settings_store::Kind::text:
                s.kind = Saved_setting::Kind::text;
                s.text = store.get_string(key);
                break;
            case Settings_store::Kind::none:
                // Goes on with the next key of the loop. A break would only leave the switch, and
                // the key would be saved as the integer 0.
                continue;
        }
        out.push_back(std::move(s));
    }
    return out;
}

// Each kind has its own setter, so an integer is not stored as a float or a text. Values are
// written in list order, and for a repeated key the last one is written last.
void restore_settings(Settings_store& store, const std::vector<Saved_setting>& settings) {
    for (const Saved_setting& s : settings) {
        switch (s.kind) {
            case Saved_setting::Kind::integer:
                store.set_int(s.key, s.integer);
                break;
            case Saved_setting::Kind::real:
                store.set_float(s.key, s.real);
                break;
            case Saved_setting::Kind::text:
                store.set_string(s.key, s.text);
                break;
        }
    }
}

}  // namespace platform

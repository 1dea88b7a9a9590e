/*
 * Edits scene JSON as text, so that whatever an edit does not touch keeps its layout. The text is
 * parsed into spans of byte offsets, and an index maps object paths to those spans. An edit by
 * path looks up its spans, works out the new text, and ends in replace, which splices it in and
 * parses again. Spans and entries found earlier are therefore stale after an edit. The history at
 * the end is separate: it keeps whole states as strings with a position among them.
 */
#include "platform/scene/scene_document.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <set>
#include <system_error>

namespace platform {

std::string format_scene_number(float value) {
    // Negative zero compares equal to 0 too, so "-0" is not written. Other values get the shortest
    // digits that read back as the same float.
    if (value == 0) return "0";
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : "0";
}

namespace {

std::string format_vec3(Vec3 v) {
    return "[" + format_scene_number(v.x) + ", " + format_scene_number(v.y) + ", " +
           format_scene_number(v.z) + "]";
}

std::optional<float> number_of(const std::string& text, const Json_span& span) {
    if (span.kind != Json_span::Kind::number) return std::nullopt;
    double d = 0;
    auto [end, ec] = std::from_chars(text.data() + span.begin, text.data() + span.end, d);
    if (ec != std::errc()) return std::nullopt;
    return static_cast<float>(d);
}

const Json_span* list_of(const Json_span& object, const char* key) {
    const Json_span::Member* m = object.member(key);
    return m && m->value.kind == Json_span::Kind::array ? &m->value : nullptr;
}

}  // namespace

// Entries hold pointers into their own document's spans, so copying them would point into the
// other document. The text is copied and parsed anew instead.
Scene_document::Scene_document(const Scene_document& other)
    : text_(other.text_), template_name_(other.template_name_) {
    std::string ignored;
    reparse(ignored);
}

Scene_document& Scene_document::operator=(const Scene_document& other) {
    if (this == &other) return *this;
    text_ = other.text_;
    template_name_ = other.template_name_;
    std::string ignored;
    reparse(ignored);
    return *this;
}

std::optional<Scene_document> Scene_document::from_text(std::string text, std::string& error,
                                                        Template_name template_name) {
    Scene_document d;
    d.text_ = std::move(text);
    d.template_name_ = std::move(template_name);
    if (!d.reparse(error)) return std::nullopt;
    return d;
}

bool Scene_document::set_text(std::string text, std::string& error) {
    // The old text is kept until the new one parses. On failure it is put back and parsed again to
    // rebuild the index, with a separate string so that the caller's error keeps the first
    // message.
    std::string old = std::move(text_);
    text_ = std::move(text);
    if (reparse(error)) return true;
    text_ = std::move(old);
    std::string ignored;
    reparse(ignored);
    return false;
}

bool Scene_document::reparse(std::string& error) {
    entries_.clear();
    std::optional<Json_span> root = read_json_spans(text_, error);
    if (!root) return false;
    if (root->kind != Json_span::Kind::object || !list_of(*root, "objects")) {
        error = "not a scene: expected {\"name\": ..., \"objects\": [...]}";
        return false;
    }
    // The spans must be in root_ before indexing, because the entries point into it and the local
    // root ends with this call.
    root_ = std::move(*root);
    index(*list_of(root_, "objects"), "");
    return true;
}

// The written name wins; without one the template gives it, through template_name_ if set, else as
// the template string itself. An object with neither has an empty name.
std::string Scene_document::name_of(const Json_span& object) const {
    if (const auto* m = object.member("name"); m && m->value.kind == Json_span::Kind::string)
        return m->value.string_value;
    if (const auto* t = object.member("template"); t && t->value.kind == Json_span::Kind::string)
        return template_name_ ? template_name_(t->value.string_value) : t->value.string_value;
    return {};
}

// Lists objects in pre-order, a parent before its children: "Canvas" is followed by
// "Canvas/Money_text". Items that are not objects are skipped but still counted in i, so that an
// entry's index remains its place in list.items.
void Scene_document::index(const Json_span& list, const std::string& prefix) {
    for (size_t i = 0; i < list.items.size(); ++i) {
        const Json_span& object = list.items[i];
        if (object.kind != Json_span::Kind::object) continue;
        const std::string path = prefix + name_of(object);
        entries_.push_back({path, &object, &list, i});
        if (const Json_span* children = list_of(object, "children")) index(*children, path + "/");
    }
}

// Siblings may share a name and so a path; the first in file order is then the one found and
// edited.
const Scene_document::Entry* Scene_document::find(const std::string& path) const {
    for (const Entry& e : entries_)
        if (e.path == path) return &e;
    return nullptr;
}

std::vector<std::string> Scene_document::object_paths() const {
    std::vector<std::string> out;
    for (const Entry& e : entries_) out.push_back(e.path);
    return out;
}

bool Scene_document::has_object(const std::string& path) const {
    return find(path) != nullptr;
}

std::optional<Vec3> Scene_document::vec3(const std::string& path, const std::string& key) const {
    const Entry* e = find(path);
    if (!e) return std::nullopt;
    // Nothing is returned unless the key holds an array of exactly three numbers, so a missing key
    // is not read as zero.
    const Json_span::Member* m = e->span->member(key);
    if (!m || m->value.kind != Json_span::Kind::array || m->value.items.size() != 3)
        return std::nullopt;
    std::optional<float> x = number_of(text_, m->value.items[0]);
    std::optional<float> y = number_of(text_, m->value.items[1]);
    std::optional<float> z = number_of(text_, m->value.items[2]);
    if (!x || !y || !z) return std::nullopt;
    return Vec3{*x, *y, *z};
}

// Equal begin and end insert without removing. The parse rebuilds root_ and entries_, so a caller
// must take what it needs from its spans before this call, including the text passed in.
void Scene_document::replace(size_t begin, size_t end, const std::string& with) {
    text_.replace(begin, end - begin, with);
    std::string ignored;
    reparse(ignored);
}

void Scene_document::set_member(const Json_span& object, const std::string& key,
                                const std::string& value, const char* after_key) {
    // The value's span is swapped and the key stays where it is. The return matters, as m and
    // object are stale by then.
    if (const Json_span::Member* m = object.member(key)) {
        replace(m->value.begin, m->value.end, value);
        return;
    }
    // A new key goes after the name (or the template) where one is written, else first.
    const Json_span::Member* after = object.member(after_key);
    if (!after) after = object.member("template");
    if (after) {
        // The comma goes in front, so whatever followed the value still fits: { "name": "A" }
        // becomes { "name": "A", "tag": "B" }.
        replace(after->value.end, after->value.end, ", " + json_string_literal(key) + ": " + value);
    } else {
        const bool empty = object.members.empty();
        // Insertion is just past the opening brace. A comma follows only if other members do: {}
        // becomes { "k": 1 }.
        replace(object.begin + 1, object.begin + 1,
                " " + json_string_literal(key) + ": " + value + (empty ? " " : ","));
    }
}

// The value is JSON text and goes in as it stands, so a string must come with its quotes.
bool Scene_document::set_value(const std::string& path, const std::string& key,
                               const std::string& value) {
    const Entry* e = find(path);
    if (!e) return false;
    set_member(*e->span, key, value, "name");
    return true;
}

bool Scene_document::set_vec3(const std::string& path, const std::string& key, Vec3 value) {
    return set_value(path, key, format_vec3(value));
}

// Where an object has several components of one type, the first is the one returned.
const Json_span* Scene_document::component(const std::string& path, const std::string& type) const {
    const Entry* e = find(path);
    if (!e) return nullptr;
    const Json_span* list = list_of(*e->span, "components");
    if (!list) return nullptr;
    for (const Json_span& c : list->items)
        if (const auto* t = c.member("type"); t && t->value.string_value == type) return &c;
    return nullptr;
}

bool Scene_document::set_component_field(const std::string& path, const std::string& type,
                                         const std::string& field, const std::string& value) {
    const Json_span* c = component(path, type);
    if (!c) return false;
    set_member(*c, field, value, "type");
    return true;
}

bool Scene_document::append_to_component_list(const std::string& path, const std::string& type,
                                              const std::string& field, const std::string& item) {
    const Json_span* c = component(path, type);
    if (!c) return false;
    const Json_span::Member* m = c->member(field);
    // A missing field starts as a list of one item; a field that holds something other than a list
    // is left alone and reported as false.
    if (!m) {
        set_member(*c, field, "[" + item + "]", "type");
        return true;
    }
    if (m->value.kind != Json_span::Kind::array) return false;
    const Json_span& list = m->value;
    if (list.items.empty()) {
        // Replacing everything between the brackets also drops blank space inside an empty list.
        replace(list.begin + 1, list.end - 1, item);
        return true;
    }
    // The new item copies the spacing before the last one. If a comma, a line break and four
    // spaces stand there, the part after the comma is reused. In [1] nothing precedes the item, so
    // a single space is taken and adding 2 gives [1, 2].
    const size_t space_from =
        list.items.size() >= 2 ? list.items[list.items.size() - 2].end : list.begin + 1;
    std::string separator = text_.substr(space_from, list.items.back().begin - space_from);
    if (size_t comma = separator.find(','); comma != std::string::npos)
        separator = separator.substr(comma + 1);
    if (separator.empty()) separator = " ";
    replace(list.items.back().end, list.items.back().end, "," + separator + item);
    return true;
}

std::optional<std::string> Scene_document::component_field(const std::string& path,
                                                           const std::string& type,
                                                           const std::string& field) const {
    const Json_span* c = component(path, type);
    if (!c) return std::nullopt;
    const Json_span::Member* m = c->member(field);
    if (!m) return std::nullopt;
    // This is the raw JSON, so a string comes back with its quotes and escapes, in the form
    // set_component_field takes.
    return text_.substr(m->value.begin, m->value.end - m->value.begin);
}

std::string Scene_document::free_name(const Json_span& list, const std::string& base) const {
    // Names need to be free among siblings only, and those taken from a template count as well.
    std::set<std::string> taken;
    for (const Json_span& item : list.items)
        if (item.kind == Json_span::Kind::object) taken.insert(name_of(item));
    if (!taken.count(base)) return base;
    // "Coin_3" copies as "Coin_4": the number counts on rather than growing "_2_2".
    std::string stem = base;
    int n = 1;
    if (size_t u = base.rfind('_'); u != std::string::npos && u + 1 < base.size()) {
        int parsed = 0;
        auto [end, ec] = std::from_chars(base.data() + u + 1, base.data() + base.size(), parsed);
        // The whole tail must be a number: "Wall_2b" keeps its full name as the stem and becomes
        // "Wall_2b_2".
        if (ec == std::errc() && end == base.data() + base.size()) {
            stem = base.substr(0, u);
            n = parsed;
        }
    }
    // Counting starts one above the number found, or at 2 without one: a taken "Coin" gives
    // "Coin_2", and "Coin_3" gives "Coin_5" if "Coin_4" is taken too.
    for (int i = n + 1;; ++i) {
        std::string candidate = stem + "_" + std::to_string(i);
        if (!taken.count(candidate)) return candidate;
    }
}

// Returns the copy's path, built from the original's prefix and the new name. Both are separate
// strings, so they outlive the parse that replace runs.
std::optional<std::string> Scene_document::duplicate(const std::string& path) {
    const Entry* e = find(path);
    if (!e) return std::nullopt;
    const Json_span& object = *e->span;
    const Json_span& list = *e->parent_list;
    const std::string name = free_name(list, name_of(object));
    const size_t slash = path.rfind('/');
    const std::string prefix = slash == std::string::npos ? "" : path.substr(0, slash + 1);

    std::string copy = text_.substr(object.begin, object.end - object.begin);
    if (const Json_span::Member* m = object.member("name")) {
        // Spans count from the start of the document while copy starts at the object, hence the
        // subtraction of object.begin.
        copy.replace(m->value.begin - object.begin, m->value.end - m->value.begin,
                     json_string_literal(name));
    } else {
        // An object named by its template gets a name of its own here, as the copy would otherwise
        // share the original's path.
        copy.insert(1, " \"name\": " + json_string_literal(name) + ",");
    }
    // The copy is laid out as the original is: the same space before it.
    const size_t space_from = e->index > 0 ? list.items[e->index - 1].end : list.begin + 1;
    std::string separator = text_.substr(space_from, object.begin - space_from);
    if (size_t comma = separator.find(','); comma != std::string::npos)
        separator = separator.substr(comma + 1);
    if (separator.empty()) separator = " ";
    replace(object.end, object.end, "," + separator + copy);
    return prefix + name;
}

bool Scene_document::remove(const std::string& path) {
    const Entry* e = find(path);
    if (!e) return false;
    const Json_span& list = *e->parent_list;
    const Json_span& object = *e->span;
    // One comma must go with the object. A sole item has none, so the list is emptied; an item
    // with a successor is cut up to that one's start, taking the comma after it; the last is cut
    // from its predecessor's end, taking the comma before. From [a, b, c], removing b leaves [a,
    // c] and removing c leaves [a, b].
    if (list.items.size() == 1) {
        replace(list.begin + 1, list.end - 1, "");
    } else if (e->index + 1 < list.items.size()) {
        replace(object.begin, list.items[e->index + 1].begin, "");
    } else {
        replace(list.items[e->index - 1].end, object.end, "");
    }
    return true;
}

std::string Scene_document::add_template(const std::string& template_name,
                                         const std::string& base_name, Vec3 position) {
    // The list can be dereferenced unchecked because reparse rejects text without an "objects"
    // array.
    const Json_span& list = *list_of(root_, "objects");
    const std::string name = free_name(list, base_name);
    const std::string object = "{ \"template\": " + json_string_literal(template_name) +
                               ", \"name\": " + json_string_literal(name) +
                               ", \"position\": " + format_vec3(position) + " }";
    if (list.items.empty()) {
        replace(list.begin + 1, list.end - 1, " " + object + " ");
    } else {
        const Json_span& last = list.items.back();
        const size_t space_from =
            list.items.size() >= 2 ? list.items[list.items.size() - 2].end : list.begin + 1;
        std::string separator = text_.substr(space_from, last.begin - space_from);
        if (size_t comma = separator.find(','); comma != std::string::npos)
            separator = separator.substr(comma + 1);
        if (separator.empty()) separator = " ";
        replace(list.items.back().end, list.items.back().end, "," + separator + object);
    }
    // The object is at the top level, so its name is also its path.
    return name;
}

void Edit_history::push(std::string state) {
    // An unchanged state adds no step. Otherwise the states after the current one are dropped:
    // with A, B, C and one undo, pushing D leaves A, B, D, and C can no longer be redone.
    if (state == states_[at_]) return;
    states_.resize(at_ + 1);
    states_.push_back(std::move(state));
    ++at_;
}

// At the oldest state this stays put and returns it again, as redo does at the newest. The
// reference points into states_, so copy it before the next push or reset.
const std::string& Edit_history::undo() {
    if (at_ > 0) --at_;
    return states_[at_];
}

const std::string& Edit_history::redo() {
    if (at_ + 1 < states_.size()) ++at_;
    return states_[at_];
}

void Edit_history::reset(std::string state) {
    states_.assign(1, std::move(state));
    at_ = 0;
}

}  // namespace platform

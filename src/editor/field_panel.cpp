/*
 * Turns a selected object and a list of object paths into text lines, and key presses into field
 * changes. The inspector flattens the object's registered fields into slots, and its cursor is an
 * index into that list, which is rebuilt on every call and clamped because the object may have
 * changed in between. Stepping or finishing typed text changes no component: both return a
 * Field_edit holding JSON text for the caller to apply. The outliner keeps only the set of folded
 * paths and derives its rows from the paths it is given.
 */
#include "editor/field_panel.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/assets/json_spans.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_document.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_registry.h"

namespace platform {

namespace {

// The text starts as "[", so a size above 1 means a number is already there and a comma is due: 1,
// 2 becomes "[1, 2]".
std::string vec_text(std::initializer_list<float> parts) {
    std::string out = "[";
    for (float p : parts) out += (out.size() > 1 ? ", " : "") + format_scene_number(p);
    return out + "]";
}

// A value as the panel shows it: short, in the file's own notation where it has one.
std::string value_text(const Type_registry& registry, const Value& v, const Value_type& type) {
    switch (type.kind) {
        case Value_kind::integer:
            return std::to_string(v.as<int>());
        case Value_kind::floating:
            return format_scene_number(v.as<float>());
        case Value_kind::boolean:
            return v.as<bool>() ? "true" : "false";
        case Value_kind::text:
            return json_string_literal(v.as<std::string>());
        // A value without a registered name, or of an unregistered enumeration, is shown as its
        // number so that the line still says something.
        case Value_kind::enumeration: {
            const Enum_info* e = registry.find_enum(type.type);
            const std::string* name = e ? e->name_of(v.as<int>()) : nullptr;
            return name ? *name : std::to_string(v.as<int>());
        }
        case Value_kind::vec2: {
            const Vec2 p = v.as<Vec2>();
            return vec_text({p.x, p.y});
        }
        case Value_kind::vec3: {
            const Vec3 p = v.as<Vec3>();
            return vec_text({p.x, p.y, p.z});
        }
        case Value_kind::color: {
            const Color c = v.as<Color>();
            return vec_text({c.r, c.g, c.b, c.a});
        }
        case Value_kind::object_ref: {
            const Scene_object* o = v.as<Scene_object*>();
            return o ? "-> " + object_path(*o) : "none";
        }
        case Value_kind::component_ref: {
            const Component* c = v.as<Component*>();
            return c ? "-> " + object_path(c->object()) : "none";
        }
        case Value_kind::template_ref: {
            const Template_ref& t = v.as<Template_ref>();
            return t ? "template " + t.name() : "none";
        }
        case Value_kind::event:
            return std::to_string(v.as<std::vector<Listener_value>>().size()) + " listeners";
        case Value_kind::list:
            return std::to_string(v.as<std::vector<Value>>().size()) + " items";
        case Value_kind::record:
            return "{...}";
    }
    return "?";
}

// The step of a number: a tenth of its size, at least 0.1 (whole numbers: 1).
float float_step(float v) {
    // The power of ten one below the number's own: 250 steps by 10, 25 by 1 and 3 by 0.1. Sizes
    // under 1 return early, which also keeps zero away from the logarithm.
    const float size = std::fabs(v);
    if (size < 1) return 0.1f;
    return std::pow(10.0f, std::floor(std::log10(size)) - 1);
}

}  // namespace

// Lists fields in component order and then registration order; the cursor's meaning rests on that
// order. The slots point into the object and the registry, so they are for use within one call and
// must not be kept. Components without a registered type are left out, so the cursor cannot land
// on them.
std::vector<Inspector::Slot> Inspector::slots(const Type_registry& registry,
                                              const Scene_object& object) {
    std::vector<Slot> out;
    for (const auto& c : object.components()) {
        const Component_type* t = registry.type_of(*c);
        if (!t) continue;
        for (const Field_info& f : t->fields) out.push_back({c.get(), &f, t->name});
    }
    return out;
}

std::vector<Overlay_line> Inspector::lines(const Type_registry& registry,
                                           const Scene_object* object, size_t max_lines) const {
    std::vector<Overlay_line> out;
    if (!object || max_lines == 0) return out;
    const std::vector<Slot> all = slots(registry, *object);
    // The cursor may come from an object with more fields, so it is limited here without being
    // stored: a cursor of 7 on an object with 3 fields marks the last one.
    const size_t cursor = all.empty() ? 0 : std::min(cursor_, all.size() - 1);
    // The window of lines keeps the cursor in view: component headings count as lines too.
    struct Line {
        Overlay_line line;
        bool at_cursor;
    };
    std::vector<Line> every;
    const Component* heading = nullptr;
    for (size_t i = 0; i < all.size(); ++i) {
        // A heading is due when the component pointer changes, not the type name, so two
        // components of the same type each get their own.
        if (all[i].component != heading) {
            heading = all[i].component;
            every.push_back({{all[i].type_name, k_overlay_dim}, false});
        }
        const bool here = i == cursor;
        // While typing, the field under the cursor shows the typed text with "_" as its caret; the
        // component still holds the old value.
        std::string value =
            here && typed_
                ? *typed_ + "_"
                : value_text(registry, all[i].field->get(*all[i].component), all[i].field->type);
        every.push_back({{(here ? "> " : "  ") + all[i].field->name + "  " + value,
                          here ? k_overlay_note : Color::white()},
                         here});
    }
    size_t at = 0;
    for (size_t i = 0; i < every.size(); ++i)
        if (every[i].at_cursor) at = i;
    const size_t first = at >= max_lines ? at + 1 - max_lines : 0;
    for (size_t i = first; i < every.size() && out.size() < max_lines; ++i)
        out.push_back(every[i].line);
    return out;
}

// Moving drops unfinished typing, even when there is no field to move to, so the text cannot end
// up in another field.
void Inspector::move(const Type_registry& registry, const Scene_object& object, int by) {
    const size_t n = slots(registry, object).size();
    typed_.reset();
    if (n == 0) return;
    // Signed arithmetic, because moving back from 0 must go below zero before it wraps: with 5
    // fields, 0 - 1 gives a remainder of -1, and adding 5 selects field 4.
    const long long next =
        (static_cast<long long>(std::min(cursor_, n - 1)) + by) % static_cast<long long>(n);
    cursor_ = static_cast<size_t>(next < 0 ? next + static_cast<long long>(n) : next);
}

// Computes the new value from the component's present one and returns it as JSON text; neither the
// component nor the cursor changes. The caller has to apply the edit before another step can build
// on it.
std::optional<Field_edit> Inspector::step(const Type_registry& registry, const Scene_object& object,
                                          int direction) const {
    const std::vector<Slot> all = slots(registry, object);
    if (all.empty()) return std::nullopt;
    const Slot& s = all[std::min(cursor_, all.size() - 1)];
    const Value v = s.field->get(*s.component);
    std::string text;
    switch (s.field->type.kind) {
        case Value_kind::integer:
            text = std::to_string(v.as<int>() + direction);
            break;
        case Value_kind::floating: {
            const float f = v.as<float>();
            // The step is taken from the value before the change, so 25 goes up to 26 and 250 to
            // 260.
            text = format_scene_number(f + static_cast<float>(direction) * float_step(f));
            break;
        }
        case Value_kind::boolean:
            text = v.as<bool>() ? "false" : "true";
            break;
        case Value_kind::enumeration: {
            const Enum_info* e = registry.find_enum(s.field->type.type);
            if (!e || e->values.empty()) return std::nullopt;
            size_t i = 0;
            for (; i < e->values.size(); ++i)
                if (e->values[i].second == v.as<int>()) break;
            const size_t n = e->values.size();
            // Going back is written as adding n - 1, since the index is unsigned: with 4 names,
            // back from 0 is (0 + 4 + 3) % 4 = 3, and forward from 3 is (3 + 4 + 1) % 4 = 0.
            i = (i + n + static_cast<size_t>(direction < 0 ? n - 1 : 1)) % n;
            // Enumerations go into the edit by name, as a quoted string, although the component
            // holds a number.
            text = json_string_literal(e->values[i].first);
            break;
        }
        default:
            return std::nullopt;
    }
    return Field_edit{s.type_name, s.field->name, text};
}

// Ignored unless typing was started. The limit is in bytes and is checked before the append, so
// the last piece is added whole and may pass 200.
void Inspector::type(const std::string& characters) {
    if (typed_ && typed_->size() < 200) *typed_ += characters;
}

void Inspector::erase() {
    if (!typed_ || typed_->empty()) return;
    // Whole characters: a UTF-8 tail byte goes with the byte before it.
    do typed_->pop_back();
    while (!typed_->empty() && (static_cast<unsigned char>(typed_->back()) & 0xC0) == 0x80);
}

// Typing ends here whether or not the text fits: it is copied and cleared first, so a refused
// entry leaves the field as it was and the panel back at its old value.
std::optional<Field_edit> Inspector::finish(const Type_registry& registry,
                                            const Scene_object& object) {
    if (!typed_) return std::nullopt;
    const std::string typed = *typed_;
    typed_.reset();
    const std::vector<Slot> all = slots(registry, object);
    if (all.empty()) return std::nullopt;
    const Slot& s = all[std::min(cursor_, all.size() - 1)];
    switch (s.field->type.kind) {
        case Value_kind::integer: {
            int n = 0;
            auto [end, ec] = std::from_chars(typed.data(), typed.data() + typed.size(), n);
            // The whole text must be a number: "12a" stops before its end and an empty text does
            // not parse, and both are refused. Writing the parsed number back also normalises it,
            // so "007" becomes "7".
            if (ec != std::errc() || end != typed.data() + typed.size()) return std::nullopt;
            return Field_edit{s.type_name, s.field->name, std::to_string(n)};
        }
        case Value_kind::floating: {
            float f = 0;
            auto [end, ec] = std::from_chars(typed.data(), typed.data() + typed.size(), f);
            // from_chars also accepts "inf" and "nan", which JSON has no way to write, hence the
            // check for a finite value.
            if (ec != std::errc() || end != typed.data() + typed.size() || !std::isfinite(f))
                return std::nullopt;
            return Field_edit{s.type_name, s.field->name, format_scene_number(f)};
        }
        case Value_kind::text:
            return Field_edit{s.type_name, s.field->name, json_string_literal(typed)};
        default:
            return std::nullopt;
    }
}

// --- Outliner -------------------------------------------------------------------------------

std::vector<std::string> Outliner::visible(const std::vector<std::string>& paths) const {
    std::vector<std::string> out;
    for (const std::string& p : paths) {
        bool hidden = false;
        for (size_t slash = p.find('/'); slash != std::string::npos && !hidden;
             slash = p.find('/', slash + 1))
            hidden = folded_.count(p.substr(0, slash)) > 0;
        if (!hidden) out.push_back(p);
    }
    return out;
}

std::vector<Overlay_line> Outliner::lines(const std::vector<std::string>& paths,
                                          const std::string& selection, size_t max_lines) const {
    const std::vector<std::string> rows = visible(paths);
    // A selection that is hidden or absent leaves this at 0, which shows the tree from its top.
    size_t at = 0;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i] == selection) at = i;
    const size_t first = at >= max_lines ? at + 1 - max_lines : 0;
    std::vector<Overlay_line> out;
    for (size_t i = first; i < rows.size() && out.size() < max_lines; ++i) {
        const std::string& p = rows[i];
        const size_t depth = static_cast<size_t>(std::count(p.begin(), p.end(), '/'));
        // Children come straight after their parent, so the next row is enough to tell. The added
        // slash keeps "Wall2" from passing for a child of "Wall".
        const bool parent = i + 1 < rows.size() ? rows[i + 1].rfind(p + "/", 0) == 0 : false;
        const bool closed = folded_.count(p) > 0;
        // The fold is tested first because a folded parent's children are not among the rows, so
        // the next row cannot show that it has them.
        const std::string mark = closed ? "+ " : parent ? "- " : "  ";
        const std::string name = p.substr(p.rfind('/') == std::string::npos ? 0 : p.rfind('/') + 1);
        out.push_back({(p == selection ? "> " : "  ") + std::string(2 * depth, ' ') + mark + name,
                       p == selection ? k_overlay_note : Color::white()});
    }
    return out;
}

std::string Outliner::neighbour(const std::vector<std::string>& paths, const std::string& selection,
                                int by) const {
    const std::vector<std::string> rows = visible(paths);
    if (rows.empty()) return selection;
    // A selection inside a folded parent has no row, so stepping from it starts again at the first
    // one.
    auto it = std::find(rows.begin(), rows.end(), selection);
    if (it == rows.end()) return rows.front();
    // The sum is signed and held to the ends: with 5 rows, row 1 moved by -3 gives -2 and becomes
    // row 0. Unlike the inspector's cursor, this does not wrap.
    const long long i =
        std::clamp<long long>((it - rows.begin()) + by, 0, static_cast<long long>(rows.size()) - 1);
    return rows[static_cast<size_t>(i)];
}

void Outliner::fold(const std::string& path, bool folded) {
    if (folded)
        folded_.insert(path);
    else
        folded_.erase(path);
}

}  // namespace platform

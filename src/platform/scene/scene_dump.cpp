/*
 * Writes the live scenes as JSON. dump_scenes takes each scene's living roots and dump_object
 * descends from there through components and children, while dump_value turns a field into JSON
 * according to its registered type. References are written as object paths instead of being
 * followed, so cycles between objects cannot make the dump endless. The text step is separate:
 * dump_json_text formats any Json value with its own layout.
 */
#include "platform/scene/scene_dump.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/scene/engine.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/type_registry.h"

namespace platform {

// JSON has no infinity or NaN, so these become null. Other values go through their shortest float
// text and are read back as double: 0.1f is stored as 0.1, where a plain widening would print
// 0.10000000149011612.
Json json_float(float f) {
    if (!std::isfinite(f)) return nullptr;
    char buf[64];
    auto end = std::to_chars(buf, buf + sizeof buf, f).ptr;
    double d = 0;
    std::from_chars(buf, end, d);
    return d;
}

namespace {

Json vec(std::initializer_list<float> parts) {
    Json out = Json::array();
    for (float f : parts) out.push_back(json_float(f));
    return out;
}

// The scene is named only when the target lives in another one, so a reference without "scene" is
// to be read within the scene of `from`.
Json reference(const Scene_object& from, const Scene_object& target) {
    Json out = Json::object();
    out["ref"] = object_path(target);
    if (&target.scene() != &from.scene()) out["scene"] = target.scene().name();
    return out;
}

// `type` decides how `v` is read, so the two must belong together. `owner` is the object whose
// field is being written; it is handed down unchanged through lists and records, so that
// references inside them are still compared with its scene.
Json dump_value(const Value& v, const Value_type& type, const Scene_object& owner,
                const Type_registry& registry) {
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
            // A value without a registered name is written as its number, so it is not lost.
            const Enum_info* info = registry.find_enum(type.type);
            const std::string* name = info ? info->name_of(v.as<int>()) : nullptr;
            return name ? Json(*name) : Json(v.as<int>());
        }
        case Value_kind::vec2:
            return vec({v.as<Vec2>().x, v.as<Vec2>().y});
        case Value_kind::vec3:
            return vec({v.as<Vec3>().x, v.as<Vec3>().y, v.as<Vec3>().z});
        case Value_kind::color: {
            Color c = v.as<Color>();
            return vec({c.r, c.g, c.b, c.a});
        }
        case Value_kind::object_ref: {
            Scene_object* o = v.as<Scene_object*>();
            return o ? reference(owner, *o) : Json(nullptr);
        }
        case Value_kind::component_ref: {
            Component* c = v.as<Component*>();
            if (!c) return nullptr;
            Json out = reference(owner, c->object());
            const Component_type* t = registry.type_of(*c);
            // A component of an unregistered class still shows which class it is.
            out["component"] = t ? t->name : short_type_name(typeid(*c));
            return out;
        }
        case Value_kind::template_ref: {
            const Template_ref& t = v.as<Template_ref>();
            if (!t) return nullptr;
            Json out = Json::object();
            out["template"] = t.name();
            return out;
        }
        case Value_kind::event: {
            Json out = Json::array();
            for (const Listener_value& l : v.as<std::vector<Listener_value>>()) {
                Json item = Json::object();
                item["object"] = object_path(l.target->object());
                const Component_type* t = registry.type_of(*l.target);
                item["component"] = t ? t->name : short_type_name(typeid(*l.target));
                item["method"] = l.method;
                // A listener without an argument holds monostate and gets no "argument" key at
                // all. Floats take the json_float path like other floats, and the remaining kinds
                // are stored as they are.
                std::visit(
                    [&](const auto& a) {
                        using A = std::decay_t<decltype(a)>;
                        if constexpr (std::is_same_v<A, float>)
                            item["argument"] = json_float(a);
                        else if constexpr (!std::is_same_v<A, std::monostate>)
                            item["argument"] = a;
                    },
                    l.argument);
                out.push_back(std::move(item));
            }
            return out;
        }
        case Value_kind::list: {
            Json out = Json::array();
            for (const Value& e : v.as<std::vector<Value>>())
                out.push_back(dump_value(e, *type.element, owner, registry));
            return out;
        }
        // A record's values carry no names; they are matched with the type's fields by position,
        // and the loop stops at the shorter of the two.
        case Value_kind::record: {
            Json out = Json::object();
            const auto& values = v.as<std::vector<Value>>();
            for (size_t i = 0; i < type.fields->size() && i < values.size(); ++i)
                out[(*type.fields)[i].name] =
                    dump_value(values[i], (*type.fields)[i].type, owner, registry);
            return out;
        }
    }
    return nullptr;
}

}  // namespace

// Writes the object's own state, active_self and local transform, so a child's values are relative
// to its parent. Dead components and dead children are left out, and a dead child takes its
// subtree with it.
Json dump_object(const Scene_object& o, const Type_registry& registry) {
    Json out = Json::object();
    out["name"] = o.name();
    out["tag"] = o.tag();
    out["layer"] = o.layer();
    out["active"] = o.active_self();
    const Transform& t = o.transform();
    Vec3 p = t.local_position(), r = t.local_euler_angles(), s = t.local_scale();
    // Minus zero passes this comparison too, and the assignment turns it into plain zero.
    for (float* angle : {&r.x, &r.y, &r.z})
        if (*angle == 0) *angle = 0;  // angles read back in [0, 360): no "-0".
    out["position"] = vec({p.x, p.y, p.z});
    out["rotation"] = vec({r.x, r.y, r.z});
    out["scale"] = vec({s.x, s.y, s.z});
    Json components = Json::array();
    for (auto& c : o.components()) {
        if (!c->alive()) continue;
        Json item = Json::object();
        const Component_type* type = registry.type_of(*c);
        // A null "type" together with "class" marks a component the registry does not know; its
        // fields cannot be listed because no field table exists for it.
        if (!type) {
            const Component& unregistered = *c;
            item["type"] = nullptr;
            item["class"] = short_type_name(typeid(unregistered));
            item["enabled"] = c->enabled();
        } else {
            item["type"] = type->name;
            item["enabled"] = c->enabled();
            // Fields are put directly beside "type" and "enabled", not in an object of their own.
            for (const Field_info& f : type->fields)
                item[f.name] = dump_value(f.get(*c), f.type, o, registry);
        }
        components.push_back(std::move(item));
    }
    out["components"] = std::move(components);
    Json children = Json::array();
    for (Transform* child : t.children())
        if (child->object().alive()) children.push_back(dump_object(child->object(), registry));
    out["children"] = std::move(children);
    return out;
}

Json dump_scenes(const Engine& engine, const Type_registry& registry) {
    Json scenes = Json::array();
    for (auto& s : engine.scenes()) {
        Json scene = Json::object();
        scene["name"] = s->name();
        scene["build_index"] = s->build_index();
        scene["active"] = engine.active_scene() == s.get();
        Json objects = Json::array();
        // Starts from the roots because objects() also holds the children, which would then appear
        // a second time at the top level.
        for (Scene_object* root : s->root_objects())
            if (root->alive()) objects.push_back(dump_object(*root, registry));
        scene["objects"] = std::move(objects);
        scenes.push_back(std::move(scene));
    }
    Json out = Json::object();
    out["scenes"] = std::move(scenes);
    return out;
}

namespace {
// One value as JSON text. Texts need not be UTF-8 (a language file may hold any bytes): bytes
// that are not are shown as U+FFFD instead of stopping the dump.
std::string dump_text(const Json& j) {
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Like Json::dump(2), but a list of plain values stays on one line ("position": [0, 1, 0]).
void write(std::string& out, const Json& j, int indent) {
    auto pad = [&](int n) { out.append(static_cast<size_t>(n), ' '); };
    if (j.is_object() && !j.empty()) {
        out += "{\n";
        size_t i = 0;
        for (auto& [key, value] : j.items()) {
            pad(indent + 2);
            out += dump_text(Json(key)) + ": ";
            write(out, value, indent + 2);
            out += ++i < j.size() ? ",\n" : "\n";
        }
        pad(indent);
        // One nested list or object is enough to put each item on its own line. [[1, 2], [3, 4]]
        // thus takes a line per inner list, and each inner list stays flat.
        out += "}";
    } else if (j.is_array() && !j.empty() &&
               std::any_of(j.begin(), j.end(), [](const Json& e) { return e.is_structured(); })) {
        out += "[\n";
        for (size_t i = 0; i < j.size(); ++i) {
            pad(indent + 2);
            write(out, j[i], indent + 2);
            out += i + 1 < j.size() ? ",\n" : "\n";
        }
        pad(indent);
        out += "]";
    } else if (j.is_array()) {
        out += "[";
        for (size_t i = 0; i < j.size(); ++i) out += (i ? ", " : "") + dump_text(j[i]);
        out += "]";
    } else {
        out += dump_text(j);
    }
}
}  // namespace

// The text ends with a line break, so it can be written to a file as it is.
std::string dump_json_text(const Json& j) {
    std::string out;
    write(out, j, 0);
    return out + "\n";
}

std::string dump_scenes_text(const Engine& engine, const Type_registry& registry) {
    return dump_json_text(dump_scenes(engine, registry));
}

}  // namespace platform

/*
 * Stores the component types and enumerations registered from C++ classes, finds them by name or
 * class, and converts event listeners to plain values and back. Registration mistakes do not stop
 * the program; they are gathered as text, and problems() adds those that show up only when fields
 * are compared with the registered enumerations. types_ owns the accepted types, while by_name_
 * and by_type_ point at the same objects. The event codec relies on these lookups to turn a stored
 * method name into a call.
 */
#include "platform/scene/type_registry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <set>

#include "platform/base/log.h"

namespace platform {

const char* kind_name(Value_kind kind) {
    switch (kind) {
        case Value_kind::integer:
            return "whole number";
        case Value_kind::floating:
            return "number";
        case Value_kind::boolean:
            return "true or false";
        case Value_kind::text:
            return "text";
        case Value_kind::enumeration:
            return "enumeration";
        case Value_kind::vec2:
            return "2D vector";
        case Value_kind::vec3:
            return "3D vector";
        case Value_kind::color:
            return "colour";
        case Value_kind::object_ref:
            return "object reference";
        case Value_kind::component_ref:
            return "component reference";
        case Value_kind::template_ref:
            return "template reference";
        case Value_kind::event:
            return "event";
        case Value_kind::list:
            return "list";
        case Value_kind::record:
            return "record";
    }
    return "value";
}

// Drops the namespaces from a readable class name, so platform::Scene gives Scene. A template's
// name stays whole, because its last "::" may lie inside the angle brackets:
// std::vector<platform::Vec3> would be cut down to "Vec3>". If demangling fails, the raw name is
// used.
std::string short_type_name(std::type_index type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : type.name();
    // The demangler allocates its buffer with malloc, hence free and not delete; name holds its
    // own copy by now, and free accepts null.
    std::free(demangled);
    if (name.find('<') == std::string::npos) {
        if (auto colon = name.rfind("::"); colon != std::string::npos)
            name = name.substr(colon + 2);
    }
    return name;
}

// --- Enum_info, Component_type ---------------------------------------------------------

const int* Enum_info::value_of(std::string_view n) const {
    // Returns a pointer so that a missing name (null) differs from a name whose value is 0. It
    // points into values and is good only while that list is unchanged.
    for (auto& [name, value] : values)
        if (name == n) return &value;
    return nullptr;
}

const std::string* Enum_info::name_of(int v) const {
    // When two names share a value, the one listed first is returned.
    for (auto& [name, value] : values)
        if (value == v) return &name;
    return nullptr;
}

const Field_info* Component_type::field(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const Method_info* Component_type::method(std::string_view n, size_t argument) const {
    // Overloads share a name, so the argument index has to match too; the event codec passes the
    // index of the alternative its stored argument holds.
    for (auto& m : methods)
        if (m.name == n && m.argument == argument) return &m;
    return nullptr;
}

std::vector<const Method_info*> Component_type::methods_named(std::string_view n) const {
    std::vector<const Method_info*> out;
    for (auto& m : methods)
        if (m.name == n) out.push_back(&m);
    return out;
}

std::unique_ptr<Component> Component_type::create() const {
    if (!make) return nullptr;
    std::unique_ptr<Component> c = make();
    // Stamps the registered name on the new object, which a component made by calling make
    // directly would lack.
    c->type_name_ = name;
    return c;
}

bool Component_type::fits(const Value_type& wanted) const {
    if (wanted.kind != Value_kind::component_ref || !wanted.accepts_class || !thrower) return false;
    return wanted.accepts_class(thrower);
}

// --- Type_registry ---------------------------------------------------------------------

Component_type& Type_registry::add_type(std::string name, std::type_index type) {
    auto t = std::make_unique<Component_type>();
    t->name = name;
    t->type = type;
    Component_type& ref = *t;
    if (name.empty()) {
        problems_.push_back("a component type of class " + short_type_name(type) +
                            " has an empty name");
        rejected_.push_back(std::move(t));
    } else if (by_name_.count(name)) {
        problems_.push_back("component type name '" + name + "' registered twice");
        rejected_.push_back(std::move(t));
    } else if (by_type_.count(type)) {
        problems_.push_back("class " + short_type_name(type) + " registered twice (as '" +
                            by_type_.at(type)->name + "' and '" + name + "')");
        rejected_.push_back(std::move(t));
    } else {
        by_name_[name] = &ref;
        by_type_[type] = &ref;
        types_.push_back(std::move(t));
    }
    return ref;
}

void Type_registry::add_enum_info(std::type_index type,
                                  std::vector<std::pair<std::string, int>> values,
                                  std::string name) {
    if (enums_.count(type)) {
        problems_.push_back("enumeration " + short_type_name(type) + " registered twice");
        return;
    }
    // A repeated name is reported but both pairs are stored; value_of then finds the first.
    std::set<std::string> seen;
    for (auto& [n, v] : values)
        if (!seen.insert(n).second)
            problems_.push_back("enumeration " + short_type_name(type) + ": name '" + n +
                                "' given twice");
    enums_[type] =
        Enum_info{name.empty() ? short_type_name(type) : std::move(name), std::move(values)};
}

const Component_type* Type_registry::find(std::string_view name) const {
    auto it = by_name_.find(std::string(name));
    return it == by_name_.end() ? nullptr : it->second;
}

const Component_type* Type_registry::find(std::type_index type) const {
    auto it = by_type_.find(type);
    return it == by_type_.end() ? nullptr : it->second;
}

const Enum_info* Type_registry::find_enum(std::type_index type) const {
    auto it = enums_.find(type);
    return it == enums_.end() ? nullptr : &it->second;
}

std::vector<const Component_type*> Type_registry::types() const {
    std::vector<const Component_type*> out;
    for (auto& t : types_) out.push_back(t.get());
    return out;
}

// Prefers the registered name of a component type, then that of an enumeration, and falls back to
// the C++ class name.
std::string Type_registry::display_name(std::type_index type) const {
    if (auto* t = find(type)) return t->name;
    if (auto* e = find_enum(type)) return e->name;
    return short_type_name(type);
}

std::string Type_registry::describe(const Value_type& type) const {
    switch (type.kind) {
        case Value_kind::enumeration:
            return "enumeration " + display_name(type.type);
        case Value_kind::component_ref:
            return "reference to a " + display_name(type.type);
        case Value_kind::list:
            // Recurses into the element, so nested lists read as "list of list of text".
            return "list of " + (type.element ? describe(*type.element) : std::string("?"));
        case Value_kind::record:
            return "record " + display_name(type.type);
        default:
            return kind_name(type.kind);
    }
}

// Enumerations are looked up at call time, so one may be registered after the component that uses
// it; call this once registration is complete.
std::vector<std::string> Type_registry::problems() const {
    std::vector<std::string> out = problems_;
    // A std::function, because the lambda has to call itself. The path grows with each record, as
    // in "Door.lock.mode", while a list passes its own path on unchanged.
    std::function<void(const Value_type&, const std::string&)> check =
        [&](const Value_type& t, const std::string& where) {
            if (t.kind == Value_kind::enumeration && !find_enum(t.type))
                out.push_back(where + ": enumeration " + short_type_name(t.type) +
                              " is not registered");
            if (t.kind == Value_kind::list && t.element) check(*t.element, where);
            if (t.kind == Value_kind::record && t.fields)
                for (const Record_field& f : *t.fields) check(f.type, where + "." + f.name);
        };
    for (auto& type : types_)
        for (auto& f : type->fields) check(f.type, type->name + "." + f.name);
    return out;
}

// --- Events ----------------------------------------------------------------------------

Value Field_codec<Event>::to_value(const Event& e, const Type_registry&) {
    // Keeps only listeners that can be restored by name: those with a method name, a live token
    // and a target that still exists.
    std::vector<Listener_value> out;
    for (auto& l : e.listeners())
        if (!l.method.empty() && !l.token.expired() && l.target)
            out.push_back({l.target.get(), l.method, l.argument});
    return Value(std::move(out));
}

void Field_codec<Event>::from_value(Event& e, const Value& v, const Type_registry& registry) {
    // Clearing first means that applying the same value twice does not double the listeners.
    e.remove_persistent_listeners();
    for (const Listener_value& l : v.as<std::vector<Listener_value>>()) {
        if (!l.target) continue;
        const Component_type* type = registry.type_of(*l.target);
        const Method_info* m = type ? type->method(l.method, l.argument.index()) : nullptr;
        if (!m) {
            log_warning("event listener '" + l.method +
                        "' is not a registered method of its target; skipped");
            continue;
        }
        // The target may be gone by the time the event fires, so the lambda holds a Ref and checks
        // it on each call. It also keeps m, a pointer into the registry's method list, so the
        // registry must outlive the listener.
        Ref<Component> target(l.target);
        e.add_persistent(
            *l.target, l.method,
            [m, target, arg = l.argument] {
                if (Component* c = target.get()) m->call(*c, arg);
            },
            l.argument);
    }
}

}  // namespace platform

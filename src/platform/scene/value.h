#pragma once
// Field values in a form that does not depend on the component's C++ type: what the scene
// loader writes, the dump reads and the copier carries from one object to its copy.

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/math/vec.h"
#include "platform/scene/callback_list.h"
#include "platform/scene/template_ref.h"

namespace platform {

class Component;
class Scene_object;
struct Record_field;

enum class Value_kind {
    integer,      // int
    floating,     // float
    boolean,      // bool
    text,         // std::string
    enumeration,  // a registered enum, held as its int value
    vec2,
    vec3,
    color,
    object_ref,     // Ref<Scene_object>
    component_ref,  // Ref<T> of a component type
    template_ref,   // Template_ref
    event,          // Event with listeners set in data
    list,           // std::vector of one of the above (not of events)
    record,         // a plain struct with named fields (Record_codec), held as its fields' values
};

// Name of a kind for messages ("whole number", "3D vector").
const char* kind_name(Value_kind kind);

// The declared type of a field.
struct Value_type {
    Value_type() = default;
    explicit Value_type(Value_kind k, std::type_index t = typeid(void)) : kind(k), type(t) {}

    Value_kind kind = Value_kind::integer;
    // enumeration: the enum type; component_ref: the referenced class (a component type or a
    // base of some).
    std::type_index type = typeid(void);
    // component_ref: true when components of the class that `thrower` throws a pointer to may be
    // referenced (a check on types, before any component exists).
    bool (*accepts_class)(void (*thrower)()) = nullptr;
    // list: the element type.
    std::shared_ptr<const Value_type> element;
    // record: its fields in declaration order (`type` is the struct).
    std::shared_ptr<const std::vector<Record_field>> fields;
};

// One persistent listener of an event: a method of a component, by name.
struct Listener_value {
    Component* target = nullptr;
    std::string method;
    Method_arg argument;
    bool operator==(const Listener_value&) const = default;
};

struct Value {
    // Enumerations are held as int. References are null when empty; the pointers are only good
    // for the call that produced them.
    using Data =
        std::variant<int, float, bool, std::string, Vec2, Vec3, Color, Scene_object*, Component*,
                     Template_ref, std::vector<Listener_value>, std::vector<Value>>;
    Data data;

    Value() = default;
    template <class T, class = std::enable_if_t<!std::is_same_v<std::remove_cvref_t<T>, Value> &&
                                                std::is_constructible_v<Data, T&&>>>
    Value(T&& v) : data(std::forward<T>(v)) {}

    template <class T>
    const T& as() const {
        return std::get<T>(data);
    }
    bool operator==(const Value& o) const = default;
};

// A field of a record type, with the value a default-constructed record holds, which is what a
// record written in data without that field gets.
struct Record_field {
    std::string name;
    Value_type type;
    Value default_value;
    std::string doc;  // one line for the reference
};

}  // namespace platform

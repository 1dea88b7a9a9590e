#pragma once
// The registry of component types: every behaviour and platform component registers its name,
// its fields and the methods that scene data may bind to events, once. The scene loader, the
// dump and the copier all work through it.
//
//   registry.add<Cannon>("Cannon")
//       .field("Max_incline", &Cannon::Max_incline)
//       .field("Player_ragdoll", &Cannon::Player_ragdoll)   // Ref<Player_control>
//       .method("Fire", &Cannon::Fire);
//   A field may carry one line for the reference (docs/components.md), its unit included:
//       .field("Max_force", &Cannon::Max_force, "the shot's base force, in newtons")
//   and a type its purpose: .about("fires the figure down the course").
//   registry.add_enum<Type_sound>({{"Music", 0}, {"Effect", 1}});
//
// Registration happens before any scene is read; afterwards the registry is only read, from any
// thread.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/scene/callback_list.h"
#include "platform/scene/component.h"
#include "platform/scene/level_check.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/value.h"

namespace platform {

class Type_registry;

// A field (or a property through getter and setter) of a component type.
struct Field_info {
    std::string name;
    Value_type type;
    std::function<Value(const Component&)> get;
    // Takes a value of the field's type (as checked by the loader).
    std::function<void(Component&, const Value&)> set;
    // One line for designers: what the field does, with its unit (docs/components.md).
    std::string doc;
};

// A method that event listeners may name. `argument` is the index of its argument's kind in
// Method_arg (0: none, 1: int, 2: float, 3: bool, 4: text).
struct Method_info {
    std::string name;
    size_t argument = 0;
    std::function<void(Component&, const Method_arg&)> call;
};

struct Enum_info {
    std::string name;
    std::vector<std::pair<std::string, int>> values;
    // The value of a name, or null.
    const int* value_of(std::string_view name) const;
    // The first name of a value, or null.
    const std::string* name_of(int value) const;
};

struct Component_type {
    std::string name;
    std::string doc;  // one line: what the component is for
    std::type_index type = typeid(void);
    unsigned hooks = 0;
    std::function<std::unique_ptr<Component>()> make;
    // Throws a null pointer of this type, so that base-class checks work without an instance.
    void (*thrower)() = nullptr;
    std::vector<Field_info> fields;  // in registration order
    std::vector<Method_info> methods;

    // The field of that name, or null.
    const Field_info* field(std::string_view name) const;
    // The method of that name taking that kind of argument, or null.
    const Method_info* method(std::string_view name, size_t argument) const;
    // Every method of that name (overloads by argument kind).
    std::vector<const Method_info*> methods_named(std::string_view name) const;
    // A new component with its construction defaults, carrying this type's name.
    std::unique_ptr<Component> create() const;
    // True when a reference field of type `wanted` may point at a component of this type.
    bool fits(const Value_type& wanted) const;
};

// How a field's C++ type maps to a Value. Specialised below for every supported type.
template <class F, class Enable = void>
struct Field_codec {
    static_assert(sizeof(F) == 0,
                  "unsupported field type: use int, float, bool, std::string, Vec2, Vec3, Color, a "
                  "registered enum, Ref<Scene_object>, Ref<component>, Template_ref, Event, a "
                  "record (Record_codec) or std::vector of these");
};

template <class T>
class Type_builder;

class Type_registry {
  public:
    Type_registry() = default;
    Type_registry(const Type_registry&) = delete;
    Type_registry& operator=(const Type_registry&) = delete;

    // Registers a component type under the name that scene files use.
    template <class T>
    Type_builder<T> add(std::string name) {
        static_assert(std::is_base_of_v<Component, T>, "only components can be registered");
        static_assert(std::is_default_constructible_v<T>,
                      "a registered component needs a default constructor");
        Component_type& t = add_type(std::move(name), typeid(T));
        t.hooks = hook_mask<T>();
        t.make = [] { return std::unique_ptr<Component>(new T()); };
        t.thrower = [] { throw static_cast<T*>(nullptr); };
        return Type_builder<T>(*this, t);
    }

    // Registers an enumeration's names; `name` is for messages (the C++ name when empty).
    template <class E>
    void add_enum(std::vector<std::pair<std::string, int>> values, std::string name = {}) {
        static_assert(std::is_enum_v<E>);
        add_enum_info(typeid(E), std::move(values), std::move(name));
    }

    // Lookups; null when not registered.
    const Component_type* find(std::string_view name) const;
    const Component_type* find(std::type_index type) const;
    // The registered type of a component's exact class.
    const Component_type* type_of(const Component& c) const {
        return find(std::type_index(typeid(c)));
    }
    const Enum_info* find_enum(std::type_index type) const;
    // Every registered type, in registration order.
    std::vector<const Component_type*> types() const;

    // The registered name of a class or enum, else its C++ name without namespaces.
    std::string display_name(std::type_index type) const;
    // Describes a field type for messages ("list of Ref<Rigid_body>").
    std::string describe(const Value_type& type) const;

    // Registration mistakes found so far (duplicate names, reserved field names, enums used by
    // fields but never registered). Empty when all is well.
    std::vector<std::string> problems() const;

    // Used by Type_builder.
    void add_problem(std::string p) { problems_.push_back(std::move(p)); }

    // The game's rules for what a level scene must hold (the platform knows no game rules);
    // empty when none were given.
    void set_level_rules(Level_rules rules) { level_rules_ = std::move(rules); }
    const Level_rules& level_rules() const { return level_rules_; }

  private:
    Component_type& add_type(std::string name, std::type_index type);
    void add_enum_info(std::type_index type, std::vector<std::pair<std::string, int>> values,
                       std::string name);

    std::vector<std::unique_ptr<Component_type>> types_;
    std::vector<std::unique_ptr<Component_type>> rejected_;  // duplicates, kept so builders work
    std::unordered_map<std::string, const Component_type*> by_name_;
    std::unordered_map<std::type_index, const Component_type*> by_type_;
    std::unordered_map<std::type_index, Enum_info> enums_;
    std::vector<std::string> problems_;
    Level_rules level_rules_;
};

// The C++ name of a type without namespaces ("Cannon" for "launch::Cannon").
std::string short_type_name(std::type_index type);

// --- Registration of one type ----------------------------------------------------------

template <class T>
class Type_builder {
  public:
    Type_builder(Type_registry& registry, Component_type& type)
        : registry_(&registry), type_(&type) {}

    // What the component is for, in one line (the reference's heading).
    Type_builder& about(std::string doc) {
        type_->doc = std::move(doc);
        return *this;
    }

    // A data member of T (or of a base of T); `doc` is its line in the reference.
    template <class F, class B>
    Type_builder& field(std::string name, F B::*member, std::string doc = {}) {
        static_assert(std::is_base_of_v<B, T>, "the field must belong to the type or a base of it");
        using Codec = Field_codec<F>;
        const Type_registry* reg = registry_;
        add_field({std::move(name), Codec::type(),
                   [member, reg](const Component& c) {
                       return Codec::to_value(static_cast<const T&>(c).*member, *reg);
                   },
                   [member, reg](Component& c, const Value& v) {
                       Codec::from_value(static_cast<T&>(c).*member, v, *reg);
                   },
                   std::move(doc)});
        return *this;
    }

    // A value read through `getter` and written through `setter`, for components whose setters
    // must act (a body's mass). The getter returns the value or a const reference to it.
    template <class Getter, class Setter>
    Type_builder& property(std::string name, Getter getter, Setter setter, std::string doc = {}) {
        using F = std::remove_cvref_t<std::invoke_result_t<Getter, const T&>>;
        using Codec = Field_codec<F>;
        const Type_registry* reg = registry_;
        add_field({std::move(name), Codec::type(),
                   [getter, reg](const Component& c) {
                       return Codec::to_value(std::invoke(getter, static_cast<const T&>(c)), *reg);
                   },
                   [getter, setter, reg](Component& c, const Value& v) {
                       T& self = static_cast<T&>(c);
                       F value = std::invoke(getter, std::as_const(self));
                       Codec::from_value(value, v, *reg);
                       std::invoke(setter, self, std::move(value));
                   },
                   std::move(doc)});
        return *this;
    }

    // A method without arguments that event listeners may call. Overloads share a name; for an
    // overloaded name write method<void>(...) for this one and method<int>(...) (and so on) for
    // the others.
    template <class A = void, class B, class R, class = std::enable_if_t<std::is_void_v<A>>>
    Type_builder& method(std::string name, R (B::*m)()) {
        static_assert(std::is_base_of_v<B, T>);
        add_method({std::move(name), 0, [m](Component& c, const Method_arg&) {
                        (static_cast<B&>(static_cast<T&>(c)).*m)();
                    }});
        return *this;
    }
    // A method taking one int, float, bool or text; listeners give the argument as a constant.
    template <class A, class B, class R>
    Type_builder& method(std::string name, R (B::*m)(A)) {
        static_assert(std::is_base_of_v<B, T>);
        using Arg = std::remove_cvref_t<A>;
        static_assert(std::is_same_v<Arg, int> || std::is_same_v<Arg, float> ||
                          std::is_same_v<Arg, bool> || std::is_same_v<Arg, std::string>,
                      "event methods take no argument or one int, float, bool or std::string");
        add_method({std::move(name), Method_arg(std::in_place_type<Arg>).index(),
                    [m](Component& c, const Method_arg& a) {
                        (static_cast<B&>(static_cast<T&>(c)).*m)(std::get<Arg>(a));
                    }});
        return *this;
    }

  private:
    void add_field(Field_info f);
    void add_method(Method_info m);

    Type_registry* registry_;
    Component_type* type_;
};

template <class T>
void Type_builder<T>::add_field(Field_info f) {
    if (f.name.empty() || f.name == "type" || f.name == "enabled") {
        registry_->add_problem(type_->name + ": '" + f.name +
                               "' cannot be a field name (reserved)");
        return;
    }
    if (type_->field(f.name)) {
        registry_->add_problem(type_->name + ": field '" + f.name + "' registered twice");
        return;
    }
    type_->fields.push_back(std::move(f));
}

template <class T>
void Type_builder<T>::add_method(Method_info m) {
    if (type_->method(m.name, m.argument)) {
        registry_->add_problem(type_->name + ": method '" + m.name + "' registered twice");
        return;
    }
    type_->methods.push_back(std::move(m));
}

// --- Field codecs ----------------------------------------------------------------------

namespace detail {
template <class F, Value_kind K>
struct Plain_codec {
    static Value_type type() { return Value_type{K}; }
    static Value to_value(const F& f, const Type_registry&) { return Value(f); }
    static void from_value(F& f, const Value& v, const Type_registry&) { f = v.as<F>(); }
};
}  // namespace detail

template <>
struct Field_codec<int> : detail::Plain_codec<int, Value_kind::integer> {};
template <>
struct Field_codec<float> : detail::Plain_codec<float, Value_kind::floating> {};
template <>
struct Field_codec<bool> : detail::Plain_codec<bool, Value_kind::boolean> {};
template <>
struct Field_codec<std::string> : detail::Plain_codec<std::string, Value_kind::text> {};
template <>
struct Field_codec<Vec2> : detail::Plain_codec<Vec2, Value_kind::vec2> {};
template <>
struct Field_codec<Vec3> : detail::Plain_codec<Vec3, Value_kind::vec3> {};
template <>
struct Field_codec<Color> : detail::Plain_codec<Color, Value_kind::color> {};
template <>
struct Field_codec<Template_ref> : detail::Plain_codec<Template_ref, Value_kind::template_ref> {};

template <class E>
struct Field_codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static Value_type type() { return Value_type{Value_kind::enumeration, typeid(E)}; }
    static Value to_value(const E& e, const Type_registry&) { return Value(static_cast<int>(e)); }
    static void from_value(E& e, const Value& v, const Type_registry&) {
        e = static_cast<E>(v.as<int>());
    }
};

template <>
struct Field_codec<Ref<Scene_object>> {
    static Value_type type() { return Value_type{Value_kind::object_ref}; }
    static Value to_value(const Ref<Scene_object>& r, const Type_registry&) {
        return Value(r.get());
    }
    static void from_value(Ref<Scene_object>& r, const Value& v, const Type_registry&) {
        r.reset(v.as<Scene_object*>());
    }
};

template <class T>
struct Field_codec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static Value_type type() {
        Value_type t{Value_kind::component_ref, typeid(T)};
        t.accepts_class = [](void (*thrower)()) {
            try {
                thrower();
            } catch (T*) {
                return true;
            } catch (...) {
            }
            return false;
        };
        return t;
    }
    static Value to_value(const Ref<T>& r, const Type_registry&) {
        return Value(static_cast<Component*>(r.get()));
    }
    static void from_value(Ref<T>& r, const Value& v, const Type_registry&) {
        Component* c = v.as<Component*>();
        r.reset(c ? dynamic_cast<T*>(c) : nullptr);
    }
};

template <>
struct Field_codec<Event> {
    static Value_type type() { return Value_type{Value_kind::event}; }
    // The listeners set in data (code listeners are not part of the field's value).
    static Value to_value(const Event& e, const Type_registry&);
    // Replaces the listeners set in data; code listeners stay.
    static void from_value(Event& e, const Value& v, const Type_registry& registry);
};

template <class E>
struct Field_codec<std::vector<E>> {
    static_assert(!std::is_same_v<E, Event>, "lists of events are not supported");
    static Value_type type() {
        Value_type t{Value_kind::list};
        t.element = std::make_shared<Value_type>(Field_codec<E>::type());
        return t;
    }
    static Value to_value(const std::vector<E>& list, const Type_registry& reg) {
        std::vector<Value> out;
        out.reserve(list.size());
        for (const auto& e : list) out.push_back(Field_codec<E>::to_value(e, reg));
        return Value(std::move(out));
    }
    static void from_value(std::vector<E>& list, const Value& v, const Type_registry& reg) {
        const auto& in = v.as<std::vector<Value>>();
        list.clear();
        list.reserve(in.size());
        for (const Value& item : in) {
            E e{};
            Field_codec<E>::from_value(e, item, reg);
            list.push_back(std::move(e));
        }
    }
};

// --- Records: plain structs with named fields --------------------------------------------
//
// A struct held in a field (or in a list) is written in data as an object of its fields; fields
// left out keep the struct's construction defaults. Declare its fields once, beside the struct:
//
//   template <>
//   struct platform::Field_codec<Sound_class> : platform::Record_codec<Sound_class> {
//       static void fields(platform::Record_builder<Sound_class>& r) {
//           r.field("Name", &Sound_class::Name).field("Sound_volume", &Sound_class::Sound_volume);
//       }
//   };

template <class R>
class Record_builder {
  public:
    struct Entry {
        std::string name;
        Value_type type;
        std::function<Value(const R&, const Type_registry&)> get;
        std::function<void(R&, const Value&, const Type_registry&)> set;
        std::string doc;
    };

    template <class F>
    Record_builder& field(std::string name, F R::*member, std::string doc = {}) {
        using Codec = Field_codec<F>;
        entries_.push_back({std::move(name), Codec::type(),
                            [member](const R& r, const Type_registry& reg) {
                                return Codec::to_value(r.*member, reg);
                            },
                            [member](R& r, const Value& v, const Type_registry& reg) {
                                Codec::from_value(r.*member, v, reg);
                            },
                            std::move(doc)});
        return *this;
    }
    const std::vector<Entry>& entries() const { return entries_; }

  private:
    std::vector<Entry> entries_;
};

template <class R>
struct Record_codec {
    static const std::vector<typename Record_builder<R>::Entry>& entries() {
        static const std::vector<typename Record_builder<R>::Entry> e = [] {
            Record_builder<R> b;
            Field_codec<R>::fields(b);
            return b.entries();
        }();
        return e;
    }
    static Value_type type() {
        static_assert(std::is_default_constructible_v<R>, "a record needs a default constructor");
        // No codec of a field's construction default reads the registry; an empty one serves.
        static const Type_registry none;
        const R defaults{};
        auto fields = std::make_shared<std::vector<Record_field>>();
        for (const auto& e : entries())
            fields->push_back({e.name, e.type, e.get(defaults, none), e.doc});
        Value_type t{Value_kind::record, typeid(R)};
        t.fields = std::move(fields);
        return t;
    }
    static Value to_value(const R& r, const Type_registry& reg) {
        std::vector<Value> out;
        out.reserve(entries().size());
        for (const auto& e : entries()) out.push_back(e.get(r, reg));
        return Value(std::move(out));
    }
    static void from_value(R& r, const Value& v, const Type_registry& reg) {
        const auto& in = v.as<std::vector<Value>>();
        r = R{};
        for (size_t i = 0; i < entries().size() && i < in.size(); ++i)
            entries()[i].set(r, in[i], reg);
    }
};

}  // namespace platform

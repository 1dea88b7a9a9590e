#pragma once
// A serialisable event that carries a value: a widget's change event (a slider's float, a
// toggle's bool, a dropdown's int). Listeners set in data name a method of a component; one
// written without an "argument" receives the event's value, one with an argument gets that
// constant instead, as a parameterless event's listener would.

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/log.h"
#include "platform/scene/callback_list.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_registry.h"

namespace platform {

template <class T>
class Value_event {
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, bool> ||
                      std::is_same_v<T, std::string>,
                  "a value event carries an int, float, bool or std::string");

  public:
    struct Listener {
        Ref<Component> target;
        std::string method;   // for display and dumps; empty for code listeners
        Method_arg argument;  // monostate: the event's value is passed
        std::function<void(const T&)> call;
        std::weak_ptr<char> token;
        const void* owner = nullptr;
        detail::Method_key key{};
    };

    template <class O>
    void add_listener(O* owner, void (O::*method)(T)) {
        listeners_.push_back({Ref<Component>(static_cast<Component*>(owner)),
                              {},
                              {},
                              [owner, method](const T& v) { (owner->*method)(v); },
                              owner->token(),
                              owner,
                              detail::method_key(method)});
    }
    template <class O>
    void remove_listener(O* owner, void (O::*method)(T)) {
        auto key = detail::method_key(method);
        std::erase_if(listeners_, [&](auto& l) { return l.owner == owner && l.key == key; });
    }
    // A listener set in data; `call` gets the event's value (and ignores it when the listener
    // has a constant `argument`).
    void add_persistent(Component& target, std::string method, std::function<void(const T&)> call,
                        Method_arg argument = {}) {
        listeners_.push_back({Ref<Component>(&target),
                              std::move(method),
                              std::move(argument),
                              std::move(call),
                              target.token(),
                              &target,
                              {}});
    }
    void remove_all_listeners() { listeners_.clear(); }
    // Removes the listeners set in data; those added in code stay.
    void remove_persistent_listeners() {
        std::erase_if(listeners_, [](auto& l) { return !l.method.empty(); });
    }

    // Calls every live listener in the order added.
    void invoke(const T& value) {
        std::erase_if(listeners_, [](auto& l) { return l.token.expired(); });
        auto snapshot = listeners_;
        for (auto& l : snapshot)
            if (!l.token.expired()) l.call(value);
    }
    size_t listener_count() const {
        size_t n = 0;
        for (auto& l : listeners_) n += !l.token.expired();
        return n;
    }
    const std::vector<Listener>& listeners() const { return listeners_; }

  private:
    std::vector<Listener> listeners_;
};

namespace detail {
// The index in Method_arg of the kind a value event of T passes (1 int, 2 float, 3 bool, 4 text).
template <class T>
constexpr size_t method_arg_index() {
    return Method_arg(std::in_place_type<T>).index();
}
}  // namespace detail

// In data a value event is a list of listeners like a parameterless event; its type names the
// value's C++ type, so that the loader accepts methods taking that value without an argument.
template <class T>
struct Field_codec<Value_event<T>> {
    static Value_type type() { return Value_type{Value_kind::event, typeid(T)}; }
    static Value to_value(const Value_event<T>& e, const Type_registry&) {
        std::vector<Listener_value> out;
        for (auto& l : e.listeners())
            if (!l.method.empty() && !l.token.expired() && l.target)
                out.push_back({l.target.get(), l.method, l.argument});
        return Value(std::move(out));
    }
    // Replaces the listeners set in data; code listeners stay. A listener without an argument
    // calls the method that takes the value, or else the one without arguments.
    static void from_value(Value_event<T>& e, const Value& v, const Type_registry& registry) {
        e.remove_persistent_listeners();
        for (const Listener_value& l : v.as<std::vector<Listener_value>>()) {
            if (!l.target) continue;
            const Component_type* type = registry.type_of(*l.target);
            if (!type) {
                log_warning("event listener '" + l.method +
                            "' has a target of no registered type; skipped");
                continue;
            }
            const bool dynamic = std::holds_alternative<std::monostate>(l.argument) &&
                                 type->method(l.method, detail::method_arg_index<T>());
            const Method_info* m = dynamic ? type->method(l.method, detail::method_arg_index<T>())
                                           : type->method(l.method, l.argument.index());
            if (!m) {
                log_warning("event listener '" + l.method +
                            "' is not a registered method of its target; skipped");
                continue;
            }
            Ref<Component> target(l.target);
            e.add_persistent(
                *l.target, l.method,
                [m, target, dynamic, arg = l.argument](const T& value) {
                    Component* c = target.get();
                    if (!c) return;
                    if (dynamic)
                        m->call(*c, Method_arg(value));
                    else
                        m->call(*c, arg);
                },
                l.argument);
        }
    }
};

}  // namespace platform

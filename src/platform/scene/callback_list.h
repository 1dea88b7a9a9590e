#pragma once
// Callback lists (a public multicast list of callbacks) and the parameterless event whose
// listeners come from scene data or code.

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace platform {

namespace detail {
// Bytes of a member-function pointer, so that (object, method) pairs can be found again.
using Method_key = std::array<unsigned char, 2 * sizeof(void*)>;
template <class M>
Method_key method_key(M m) {
    static_assert(sizeof(M) <= sizeof(Method_key));
    Method_key k{};
    std::memcpy(k.data(), &m, sizeof(M));
    return k;
}
}  // namespace detail

template <class Signature>
class Callback_list;

// Callbacks are added as (behaviour, member function) pairs and called in the order added;
// a callback whose behaviour has been destroyed is skipped. Adding or removing during a call
// takes effect from the next call.
template <class... Args>
class Callback_list<void(Args...)> {
public:
    template <class T>
    void add(T* owner, void (T::*method)(Args...)) {
        drop_expired();
        entries_.push_back({owner->token(), static_cast<const void*>(owner), detail::method_key(method),
                            [owner, method](Args... a) { (owner->*method)(a...); }});
    }
    template <class T>
    void remove(T* owner, void (T::*method)(Args...)) {
        auto key = detail::method_key(method);
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->owner == owner && it->key == key) {
                entries_.erase(it);  // one entry per remove, the first added
                return;
            }
        }
    }
    // A plain callback tied to a tracked owner's lifetime.
    void add(const Tracked& owner, std::function<void(Args...)> fn) {
        drop_expired();
        entries_.push_back({owner.token(), &owner, {}, std::move(fn)});
    }
    void remove_all(const Tracked& owner) {
        std::erase_if(entries_, [&](auto& e) { return e.owner == &owner; });
    }

    // True when no live callback is held; an empty list is never invoked.
    bool empty() const {
        for (auto& e : entries_)
            if (!e.token.expired()) return false;
        return true;
    }
    size_t size() const {
        size_t n = 0;
        for (auto& e : entries_) n += !e.token.expired();
        return n;
    }
    void clear() { entries_.clear(); }

    void invoke(Args... args) {
        drop_expired();
        auto snapshot = entries_;
        for (auto& e : snapshot)
            if (!e.token.expired()) e.fn(args...);
    }

private:
    // Entries of destroyed owners go whenever the list changes or runs, so that a list that
    // outlives its scenes (a class-wide one) does not grow with every scene that adds to it.
    void drop_expired() {
        std::erase_if(entries_, [](auto& e) { return e.token.expired(); });
    }

    struct Entry {
        std::weak_ptr<char> token;
        const void* owner;
        detail::Method_key key;
        std::function<void(Args...)> fn;
    };
    std::vector<Entry> entries_;
};

// The constant argument of an event listener's method; monostate for a method without one.
using Method_arg = std::variant<std::monostate, int, float, bool, std::string>;

// The serialisable parameterless event. Persistent listeners name an object's component and
// a method (set in scene data); the loader resolves them to calls.
class Event {
public:
    struct Listener {
        Ref<Component> target;
        std::string method;  // for display and dumps; empty for code listeners
        std::function<void()> call;
        Method_arg argument;  // the constant passed to `method`, if it takes one
        std::weak_ptr<char> token;
        const void* owner = nullptr;
        detail::Method_key key{};
    };

    template <class T>
    void add_listener(T* owner, void (T::*method)()) {
        drop_expired();
        listeners_.push_back({Ref<Component>(static_cast<Component*>(owner)), {},
                              [owner, method] { (owner->*method)(); }, {}, owner->token(), owner,
                              detail::method_key(method)});
    }
    template <class T>
    void remove_listener(T* owner, void (T::*method)()) {
        auto key = detail::method_key(method);
        std::erase_if(listeners_, [&](auto& l) { return l.owner == owner && l.key == key; });
    }
    // A listener set in data: `call` runs `method` of `target` (with `argument`, if any).
    void add_persistent(Component& target, std::string method, std::function<void()> call,
                        Method_arg argument = {}) {
        drop_expired();
        listeners_.push_back({Ref<Component>(&target), std::move(method), std::move(call),
                              std::move(argument), target.token(), &target, {}});
    }
    void remove_all_listeners() { listeners_.clear(); }
    // Removes the listeners set in data; those added in code stay.
    void remove_persistent_listeners() {
        std::erase_if(listeners_, [](auto& l) { return !l.method.empty(); });
    }

    // Calls every live listener in the order added.
    void invoke() {
        drop_expired();
        auto snapshot = listeners_;
        for (auto& l : snapshot)
            if (!l.token.expired()) l.call();
    }
    size_t listener_count() const {
        size_t n = 0;
        for (auto& l : listeners_) n += !l.token.expired();
        return n;
    }
    const std::vector<Listener>& listeners() const { return listeners_; }

private:
    // As in Callback_list: listeners of destroyed components go whenever the event changes or
    // runs, so that a class-wide event does not grow with every scene.
    void drop_expired() {
        std::erase_if(listeners_, [](auto& l) { return l.token.expired(); });
    }
    std::vector<Listener> listeners_;
};

}  // namespace platform

#pragma once
// Base of behaviours attached to a state of an animation controller: told when the controller
// enters and leaves that state. Scene data names them by type (State_behaviour_types).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class Animator;
struct Animation_state;

class State_behaviour {
  public:
    virtual ~State_behaviour() = default;
    // The controller has just entered `state` (after leaving the previous one).
    virtual void on_state_enter(Animator& animator, const Animation_state& state) {}
    // The controller is about to leave `state` (before entering the next one).
    virtual void on_state_leave(Animator& animator, const Animation_state& state) {}

    // The name it was made under by State_behaviour_types; empty for one made in code, which
    // scene data cannot name (a copy of its controller leaves it out).
    const std::string& type_name() const { return type_name_; }

  private:
    friend class State_behaviour_types;
    std::string type_name_;
};

// The state behaviour types that scene data may name, process-wide. Types are added while the
// game's registries are set up, before any scene is read; afterwards it is only read.
class State_behaviour_types {
  public:
    static State_behaviour_types& instance();

    // Adds (or replaces) the type T under `name`.
    template <class T>
    void add(std::string name) {
        add_maker(std::move(name), [] { return std::unique_ptr<State_behaviour>(new T()); });
    }
    // A new behaviour of the named type, or null when no type has that name.
    std::unique_ptr<State_behaviour> make(std::string_view name) const;
    bool has(std::string_view name) const;

  private:
    void add_maker(std::string name, std::function<std::unique_ptr<State_behaviour>()> make);
    std::vector<std::pair<std::string, std::function<std::unique_ptr<State_behaviour>()>>> makers_;
};

}  // namespace platform

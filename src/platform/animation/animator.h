#pragma once
// An animation controller without skinning: named states whose clips run for their length,
// bool parameters, and transitions between states.
//
// Transitions, checked once per frame after the controller's time has advanced (late update, so
// changes made by update hooks and routines of the same frame count), at most one per frame:
//   1. the current state's bool transitions, in order: the first whose parameter holds its
//      value goes to its target;
//   2. otherwise, when the state names a `next` state and its clip has run for `length`
//      seconds, the controller goes to `next`.
// play() switches at once, whether or not the controller is enabled. A switch runs the leave
// hooks of the old state's behaviours, then the enter hooks of the new state's, and starts the
// new state's clip from 0; a play() called from such a hook runs after that switch is done.
// While disabled (or its object inactive) the controller stands still: no time, no transitions.
// It enters its default state when it starts, unless play() has already chosen one.

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/animation/state_behaviour.h"
#include "platform/scene/component.h"

namespace platform {

// "When bool parameter `parameter` is `value`, go to state `to`."
struct Bool_transition {
    std::string parameter;
    bool value = true;
    std::string to;
};

struct Animation_state {
    std::string name;
    // Seconds the clip runs at speed 1; 0 or less counts as already finished.
    float length = 1;
    // A looping clip starts over at its end; a non-looping one holds its last frame.
    bool loop = false;
    // State entered once the clip has run for `length`; empty: stay.
    std::string next;
    std::vector<Bool_transition> transitions;
    std::vector<std::unique_ptr<State_behaviour>> behaviours;
};

class Animator : public Component {
  public:
    // Playback rate of every clip; 0 stands the clips still.
    float speed = 1;

    // Adds a state (names are unique: a second state of the same name replaces nothing and is
    // refused with a warning). The first state added is the default state. The state lives as
    // long as the controller, or until set_state_lines leaves it out.
    Animation_state* add_state(std::string name, float length = 1, bool loop = false);
    // The state of that name, or null.
    Animation_state* find_state(std::string_view name) const;
    const std::vector<std::unique_ptr<Animation_state>>& states() const { return states_; }
    // The state entered at start; the first state added unless set here.
    void set_default_state(std::string name) { default_state_ = std::move(name); }
    const std::string& default_state() const;

    // Attaches a behaviour of type T to the named state; null (with an error) when there is no
    // such state. The behaviour lives as long as the controller.
    template <class T, class... Args>
    T* add_behaviour(std::string_view state, Args&&... args) {
        auto b = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = b.get();
        return attach_behaviour(state, std::move(b)) ? raw : nullptr;
    }
    bool attach_behaviour(std::string_view state, std::unique_ptr<State_behaviour> behaviour);

    // Declares a bool parameter (a second declaration only sets its value).
    void add_bool(std::string name, bool initial = false);
    bool has_bool(std::string_view name) const;
    // Sets a declared parameter; an undeclared one is reported once and ignored.
    void set_bool(std::string_view name, bool value);
    // The parameter's value; false (reported once) when it is not declared.
    bool get_bool(std::string_view name) const;

    // Switches to the named state now; an unknown name is reported and changes nothing.
    // Playing the current state starts it again (leave and enter hooks run).
    void play(std::string_view state);
    // The current state's name; empty before the first state was entered.
    const std::string& current_state() const;
    bool is_in_state(std::string_view name) const { return current_ && current_->name == name; }
    // Seconds of clip time spent in the current state (speed applied).
    float state_time() const { return time_; }
    // Clip time over clip length: 0 at entry, 1 at the clip's end. A non-looping clip stays at
    // 1; a looping one keeps counting (the whole part is the number of loops done).
    float normalized_time() const;
    // How many switches have happened (play() and transitions), for tests and the dump.
    long long switch_count() const { return switches_; }

    // Names that states use but that do not exist (targets, next states, parameters), one line
    // each; empty when the controller is consistent. Reported as warnings when it starts.
    std::vector<std::string> problems() const;

    // --- The forms scene data uses, one text per entry; read back in the same form ----------
    // An entry that cannot be read is reported (naming the object and the entry) and skipped.
    // States: "<name> [<length>] [loop] [-> <next>]", e.g. "Idle 2 loop", "Harm 0.5 -> Idle";
    // the length is 1 when left out. States that keep their names keep their transitions and
    // behaviours.
    std::vector<std::string> state_lines() const;
    void set_state_lines(const std::vector<std::string>& lines);
    // Transitions: "<from> -> <to> when <bool>", or "when !<bool>" to go when it is false.
    std::vector<std::string> transition_lines() const;
    void set_transition_lines(const std::vector<std::string>& lines);
    // Bool parameters: "<name>" (false at first) or "<name>=true".
    std::vector<std::string> bool_lines() const;
    void set_bool_lines(const std::vector<std::string>& lines);
    // Behaviours: "<state>: <type>", the type as added to State_behaviour_types. Replaces the
    // behaviours made from data; those attached in code stay.
    std::vector<std::string> behaviour_lines() const;
    void set_behaviour_lines(const std::vector<std::string>& lines);

    void on_start() override;
    void late_update() override;

  private:
    void enter(Animation_state& state);
    std::string where() const;
    void report_entry(const char* list, const std::string& entry, const std::string& why) const;

    std::vector<std::unique_ptr<Animation_state>> states_;
    std::string default_state_;
    std::vector<std::pair<std::string, bool>> bools_;
    mutable std::set<std::string, std::less<>> reported_;
    Animation_state* current_ = nullptr;
    Animation_state* queued_ = nullptr;
    bool switching_ = false;
    float time_ = 0;
    long long switches_ = 0;
};

}  // namespace platform

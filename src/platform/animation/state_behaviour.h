#pragma once
// Base of behaviours attached to a state of an animation controller: told when the controller
// enters and leaves that state.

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
};

}  // namespace platform

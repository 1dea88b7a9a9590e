#include "platform/animation/animation_types.h"

#include "platform/animation/animator.h"

namespace platform {

void register_animation_types(Type_registry& r) {
    // Bools and states come before what refers to them.
    r.add<Animator>("Animator")
        .property("bools", &Animator::bool_lines, &Animator::set_bool_lines)
        .property("states", &Animator::state_lines, &Animator::set_state_lines)
        .property("default_state", &Animator::default_state, &Animator::set_default_state)
        .property("transitions", &Animator::transition_lines, &Animator::set_transition_lines)
        .property("behaviours", &Animator::behaviour_lines, &Animator::set_behaviour_lines)
        .field("speed", &Animator::speed);
}

}  // namespace platform

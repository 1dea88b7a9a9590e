/*
 * Describes Animator to the type registry, with a help text for each entry. The lists and the
 * default state go through getter and setter pairs, because their text form differs from what the
 * controller holds or needs a rule on reading; speed is bound directly as a plain field.
 */
#include "platform/animation/animation_types.h"

#include "platform/animation/animator.h"

namespace platform {

// Keep the order when adding entries: a behaviour, for instance, can only be attached to a state
// that already exists.
void register_animation_types(Type_registry& r) {
    // Bools and states come before what refers to them.
    r.add<Animator>("Animator")
        .about("An animation controller: named states, bool parameters and transitions")
        .property("bools", &Animator::bool_lines, &Animator::set_bool_lines,
                  "bool parameters, one entry each: name (false at first) or name=true")
        .property("states", &Animator::state_lines, &Animator::set_state_lines,
                  "states, one entry each: name [length in seconds] [loop] [-> next], e.g. \"Harm "
                  "0.5 -> Idle\"")
        .property("default_state", &Animator::default_state, &Animator::set_default_state,
                  "the state played when the animator starts")
        .property("transitions", &Animator::transition_lines, &Animator::set_transition_lines,
                  "one entry each: from -> to when bool (or when !bool)")
        .property("behaviours", &Animator::behaviour_lines, &Animator::set_behaviour_lines,
                  "state behaviours, one entry each: state: type")
        .field("speed", &Animator::speed, "playback rate of every clip; 0 stands the clips still");
}

}  // namespace platform

/*
 * Both state callbacks go through one helper that switches the matching children on or off.
 */
#include "hud/show_state_child.h"

#include "platform/animation/animator.h"
#include "platform/scene/scene_object.h"

namespace {

// Looks at direct children only, and switches each one that bears the state's name; without a
// match nothing happens.
void show(platform::Animator& animator, const platform::Animation_state& state, bool shown) {
    for (platform::Transform* child : animator.transform().children())
        if (child->object().name() == state.name) child->object().set_active(shown);
}

}  // namespace

void Show_state_child::on_state_enter(platform::Animator& animator,
                                      const platform::Animation_state& state) {
    show(animator, state, true);
}

void Show_state_child::on_state_leave(platform::Animator& animator,
                                      const platform::Animation_state& state) {
    show(animator, state, false);
}

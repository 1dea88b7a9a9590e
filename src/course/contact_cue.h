#pragma once
// The feedback event of a course object (a sound, a burst, a camera shake bound in the scene),
// raised when the object acts on the launched figure. A rag-doll strikes with several limbs
// within a few physics steps, so the event is raised at most once per k_gap seconds.

#include <limits>

#include "launch/player_control.h"
#include "platform/scene/callback_list.h"
#include "platform/scene/scene_object.h"

class Contact_cue {
  public:
    // Seconds of scaled game time in which a second contact raises nothing.
    static constexpr double k_gap = 0.25;

    // Invokes `event` when `touching` is a part of the figure (it or a parent carries the
    // flight control) and the last raise was k_gap or more ago; `now` is the engine's time.
    void raise(platform::Event& event, const platform::Scene_object* touching, double now) {
        if (!touching || !touching->get_component_in_parent<Player_control>()) return;
        if (now - last_ < k_gap) return;
        last_ = now;
        event.invoke();
    }

  private:
    double last_ = -std::numeric_limits<double>::infinity();
};

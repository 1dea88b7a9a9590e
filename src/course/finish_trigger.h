#pragma once
// The finish: the figure entering its trigger volume invokes Event, ends the run as won and plays
// the finish effects, every time it enters (the game state counts only the first end).

#include <vector>

#include "platform/particles/particle_effect.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/callback_list.h"

class Finish_trigger : public platform::Behaviour {
  public:
    // Played in list order at each finish; absent entries are skipped.
    std::vector<platform::Ref<platform::Particle_effect>> PS_array;
    // Invoked first at each finish.
    platform::Event Event;
    // Objects that pass through without finishing.
    std::vector<platform::Ref<platform::Scene_object>> Obj_finish_list;

    void on_trigger_enter(platform::Collider& other) override;

  private:
    // True unless the object is one of Obj_finish_list.
    bool Counts_as_finish(const platform::Scene_object& object) const;
};

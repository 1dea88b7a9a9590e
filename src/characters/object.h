#pragma once
// Abstract base of named scene objects: a display name, an animation controller, a sound player
// and the object's own transform.

#include <string>

#include "platform/animation/animator.h"
#include "platform/scene/behaviour.h"

class Object : public platform::Behaviour {
  public:
    // The display name; nothing reads it.
    std::string Name = "Имя объекта";
    // The object's animation controller; may be absent.
    platform::Ref<platform::Animator> Anim;
    // The object's sound player (a Sound_control, kept as its behaviour); nothing reads it.
    platform::Ref<platform::Behaviour> Sound_control_;
    // The own object, whose transform this is; set when the behaviour starts.
    platform::Ref<platform::Scene_object> My_transform;

    // The start step: My_transform = the own transform.
    void on_start() override;

  protected:
    Object() = default;
};

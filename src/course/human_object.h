#pragma once
// A standing bystander that goes limp when the figure enters its trigger volume.

#include "course/ragdoll_active.h"
#include "platform/scene/behaviour.h"

class Human_object : public platform::Behaviour {
  public:
    // The bystander's rag-doll switch; without it nothing happens.
    platform::Ref<Ragdoll_active> Ragdoll_script;

    void on_trigger_enter(platform::Collider& other) override;
};

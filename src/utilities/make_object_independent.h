#pragma once
// A part that rides on its parent, kinematic and without collision, until Activation() makes it
// a free physical body of its own.

#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/behaviour.h"

class Make_object_independent : public platform::Behaviour {
  public:
    // The part's body and main collider; either may be absent.
    platform::Ref<platform::Rigid_body> Body;
    platform::Ref<platform::Collider> Main_collider;

    // Frees the part: dynamic, collider on, detached from its parent with its world pose kept.
    void Activation();

    void on_start() override;
};

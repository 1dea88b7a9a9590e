#pragma once
// Switches a character between its animated set-up (the animation controller and a few base
// colliders and bodies stand for it) and a limp rag-doll (one collider and body per limb under
// gravity). The limbs are made kinematic and intangible when the behaviour starts.

#include <vector>

#include "platform/animation/animator.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/behaviour.h"

class Ragdoll_active : public platform::Behaviour {
  public:
    // Drives the animated body; may be absent.
    platform::Ref<platform::Animator> Anim;
    // Colliders and bodies used while animated.
    std::vector<platform::Ref<platform::Collider>> Collider_base_array;
    std::vector<platform::Ref<platform::Rigid_body>> Rigidbody_base_array;
    // The limbs: entry i of each list belongs to the same limb.
    std::vector<platform::Ref<platform::Collider>> Collider_array;
    std::vector<platform::Ref<platform::Rigid_body>> Rigidbody_array;
    // Strength of the push away from the player.
    float Force_push = 1000;
    // Go limp as soon as the behaviour starts.
    bool Start_ragdoll = false;
    // True while limp.
    bool Active_bool = false;

    // To rag-doll (true) or animated (false); a request for the current state does nothing.
    void Active_change(bool _active);
    // The same; when going limp with a player (not null), every limb is also pushed for one
    // physics step by ((own position - player position) + (0, 7, 0)) x Force_push.
    void Active_change(bool _active, platform::Transform* _player);

    void on_start() override;
};

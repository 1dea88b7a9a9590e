#pragma once
// A standing bystander built in code: the rag-doll figure under a root object with a static
// base capsule and an animation controller, and a Ragdoll_active that holds the limbs
// kinematic (posed by their transforms) until it makes the bystander go limp.

#include <string>

#include "course/ragdoll_active.h"
#include "platform/physics/ragdoll_figure.h"

struct Bystander {
    platform::SceneObject* root = nullptr;
    Ragdoll_active* ragdoll = nullptr;
    platform::Ragdoll_figure figure;
};

// Push of the limbs away from the player when it goes limp, for limbs of the figure's mass: a
// player 3 units away throws them at about 2 units per second.
inline constexpr float k_bystander_force_push = 1;

// Builds a bystander standing with its feet at `feet_position`, as a root of the active scene.
Bystander build_bystander(platform::Engine& engine, platform::Vec3 feet_position,
                          std::string name = "Bystander");

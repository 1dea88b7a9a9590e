#pragma once
// The standard rag-doll figure: eleven bodies (pelvis, chest, head, upper and lower arms and
// legs) joined with limits, standing upright, facing +z, arms out to the sides. Every limb is
// a dynamic body of 0.1 kg with continuous collision detection, so that the figure can be
// thrown at some 60 units per second; the limbs do not collide with each other. Shared by
// tests, benchmarks and scenes built in code until it comes from a template file.

#include <string>
#include <vector>

#include "platform/math/vec.h"

namespace platform {

class Engine;
class SceneObject;
class Rigid_body;
class Collider;
class Joint;

struct Ragdoll_figure {
    SceneObject* root = nullptr;       // the figure's object; its limbs are its children
    std::vector<Rigid_body*> bodies;   // pelvis first, then chest, head, arms, legs
    std::vector<Collider*> colliders;  // the collider of each body, in the same order
    std::vector<Joint*> joints;        // one per body but the pelvis
};

inline constexpr float k_figure_limb_mass = 0.1f;
// The pelvis stands this high above the soles of the feet.
inline constexpr float k_figure_pelvis_height = 1.0f;

// Builds the figure with its pelvis at `pelvis_position`, as a root object of the active scene
// (or under `parent`, keeping that world position).
Ragdoll_figure build_ragdoll_figure(Engine& engine, Vec3 pelvis_position,
                                    std::string name = "Figure", SceneObject* parent = nullptr);

}  // namespace platform

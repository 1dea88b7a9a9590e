#pragma once
// The parts of a rag-doll figure (a copy of templates/figure.json, or a character made the same
// way): the root may be a limb itself (the figure's pelvis is its root, so that contacts of the
// pelvis name the object that carries the flight control), and every child with a body is one;
// each has a collider and, but for the first, a joint to the limb it hangs on.

#include <vector>

namespace platform {

class Scene_object;
class Rigid_body;
class Collider;
class Joint;

struct Ragdoll_figure {
    Scene_object* root = nullptr;
    std::vector<Rigid_body*> bodies;   // in child order (the figure's pelvis first)
    std::vector<Collider*> colliders;  // the first collider of each body's object
    std::vector<Joint*> joints;        // the joints found, in the same order
};

// The limbs of `root`: the root itself when it carries a Rigid_body, then its children that do.
Ragdoll_figure ragdoll_figure_parts(Scene_object& root);

}  // namespace platform

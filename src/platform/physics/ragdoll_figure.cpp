/*
 * Collects a figure's bodies, colliders and joints from the root and then its direct children;
 * deeper descendants are not visited.
 */
#include "platform/physics/ragdoll_figure.h"

#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene_object.h"

namespace platform {

Ragdoll_figure ragdoll_figure_parts(Scene_object& root) {
    Ragdoll_figure f;
    f.root = &root;
    auto add = [&](Scene_object& limb) {
        auto* body = limb.get_component<Rigid_body>();
        if (!body) return;
        f.bodies.push_back(body);
        // Pushed even when null, so colliders[i] belongs to bodies[i]. Joints are pushed only when
        // found, so their indices do not match.
        f.colliders.push_back(limb.get_component<Collider>());
        if (auto* joint = limb.get_component<Joint>()) f.joints.push_back(joint);
    };
    add(root);
    for (Transform* child : root.transform().children()) add(child->object());
    return f;
}

}  // namespace platform

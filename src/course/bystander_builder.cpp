/*
 * Creates the root first, hangs the rag-doll figure and the components on it, and then hands the
 * animator, base capsule and limb lists to the Ragdoll_active, which needs them to switch the
 * bystander between standing and limp.
 */
#include "course/bystander_builder.h"

#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"

using namespace platform;

Bystander build_bystander(Engine& engine, Vec3 feet_position, std::string name) {
    Bystander b;
    b.root = &engine.create_object(std::move(name));
    b.root->transform().set_position(feet_position);
    b.figure = build_ragdoll_figure(engine, feet_position + Vec3{0, k_figure_pelvis_height, 0},
                                    "Body", b.root);

    auto& base = b.root->add_component<Capsule_collider>();
    base.set_radius(0.3f);
    base.set_height(1.75f);
    // Half of the 1.75 height, so the capsule starts at the root's origin, which is at the feet.
    base.set_center({0, 0.875f, 0});
    auto& animator = b.root->add_component<Animator>();
    animator.add_state("Idle", 2, true);

    b.ragdoll = &b.root->add_component<Ragdoll_active>();
    b.ragdoll->Anim = animator;
    b.ragdoll->Collider_base_array = {base};
    b.ragdoll->Force_push = k_bystander_force_push;
    // Bodies and colliders are paired by index, so the figure must supply at least as many
    // colliders as bodies.
    for (size_t i = 0; i < b.figure.bodies.size(); ++i) {
        b.ragdoll->Rigidbody_array.push_back(b.figure.bodies[i]);
        b.ragdoll->Collider_array.push_back(b.figure.colliders[i]);
    }
    return b;
}

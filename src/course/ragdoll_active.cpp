/*
 * Keeps two sets of colliders and bodies in opposite states: while one collides and moves freely,
 * the other is intangible and kinematic. The one-argument Active_change flips both sets and the
 * animator together, on_start freezes the limb set first, and the two-argument form adds a push on
 * top.
 */
#include "course/ragdoll_active.h"

using platform::Collider;
using platform::Ref;
using platform::Rigid_body;

namespace {

void set_colliders(const std::vector<Ref<Collider>>& colliders, bool enabled) {
    for (const auto& c : colliders)
        if (c) c->set_enabled(enabled);
}

// Free under gravity, or frozen: kinematic and without gravity.
void set_bodies(const std::vector<Ref<Rigid_body>>& bodies, bool free) {
    for (const auto& b : bodies) {
        if (!b) continue;
        b->set_use_gravity(free);
        b->set_kinematic(!free);
    }
}

}  // namespace

void Ragdoll_active::on_start() {
    for (size_t i = 0; i < Rigidbody_array.size(); ++i) {
        if (Rigidbody_array[i]) Rigidbody_array[i]->set_kinematic(true);
        // The lists may differ in length; a collider with no body at its index is left as it is.
        if (i < Collider_array.size() && Collider_array[i]) Collider_array[i]->set_enabled(false);
    }
    if (Start_ragdoll) Active_change(true);
}

void Ragdoll_active::Active_change(bool _active) {
    if (_active == Active_bool) return;
    Active_bool = _active;
    if (Anim) Anim->set_enabled(!_active);
    set_colliders(Collider_base_array, !_active);
    set_bodies(Rigidbody_base_array, !_active);
    set_colliders(Collider_array, _active);
    set_bodies(Rigidbody_array, _active);
}

void Ragdoll_active::Active_change(bool _active, platform::Transform* _player) {
    Active_change(_active);
    // The push does not depend on a change of state: a call while already limp pushes again.
    if (!_active || !_player) return;
    const platform::Vec3 push =
        ((transform().position() - _player->position()) + platform::Vec3{0, 7, 0}) * Force_push;
    for (const auto& b : Rigidbody_array)
        if (b) b->add_force(push, platform::Force_mode::force);
}

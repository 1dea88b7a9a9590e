/*
 * Drives a projectile by a forward push and ends its life through Leave, reached from a collision
 * or, once armed, from the removal timer. A struck Health takes the damage with no attacker named;
 * another surface gets a mark from the object pool if a template and a contact exist.
 */
#include "characters/bullet.h"

#include "characters/health.h"
#include "platform/math/rotation.h"
#include "platform/physics/physics_types.h"
#include "platform/scene/object_pool.h"

using namespace platform;

void Bullet::on_start() {
    if (Body) Body->add_force(transform().forward() * Speed_bullet, Force_mode::force);
    Start_scale = transform().local_scale();
}

void Bullet::Specify_settings(std::int32_t damage, float speed) {
    start_routine(Removal());
    Damage = damage;
    if (Body) {
        Body->set_velocity(Vec3{});
        Body->add_force(transform().forward() * speed, Force_mode::force);
    }
}

Routine Bullet::Removal() {
    co_await Wait_seconds{Time_destroy};
    Leave();
}

void Bullet::Leave() {
    engine().subsystem<Object_pool>().despawn(object());
}

void Bullet::on_collision_enter(const Collision& collision) {
    Health* health = collision.object ? collision.object->get_component<Health>() : nullptr;
    if (health) {
        health->Damage_add(Damage, nullptr);
    } else if (Shot_mark && !collision.contacts.empty()) {
        const Contact_point& contact = collision.contacts.front();
        // On level ground at height 2 the mark sits at 2.005, so it does not share the surface's
        // plane.
        const Vec3 at = contact.point + contact.normal * k_mark_lift;
        const Quat facing = from_to_rotation(Vec3::forward(), contact.normal);
        auto& pool = engine().subsystem<Object_pool>();
        if (Scene_object* mark = pool.spawn(Shot_mark, at, facing)) {
            // The spin is applied before `facing`, about the mark's own forward axis, so it rolls
            // the mark on the surface without tilting it off the normal.
            const int spin = engine().random().range_int(0, 359);
            mark->transform().set_rotation(
                facing * Quat::angle_axis(static_cast<float>(spin), Vec3::forward()));
        }
    }
    Impact_event.invoke();
    Leave();
}

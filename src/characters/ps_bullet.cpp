/*
 * Each collision report refills Collider_event_list, then spawns a mark and applies damage for
 * each impact in it, and last passes a time gate before raising Impact_event.
 */
#include "characters/ps_bullet.h"

#include "characters/health.h"
#include "platform/scene/object_pool.h"

using namespace platform;

void PS_bullet::on_start() {
    PS = get_component<Particle_effect>();
}

void PS_bullet::on_particle_collision(Scene_object& struck) {
    if (!PS) return;
    const size_t n = PS->collision_events(struck, Collider_event_list);
    if (n == 0) return;
    Health* health = struck.get_component<Health>();
    for (const Particle_collision& impact : Collider_event_list) {
        if (Shot_mark)
            engine().subsystem<Object_pool>().spawn(Shot_mark, impact.point,
                                                    Quat::look_rotation(impact.normal));
        if (health) health->Damage_add(Damage, nullptr);
    }
    const double now = engine().time().time;
    // Since last_impact_ starts at minus infinity, the first report passes; reports at 1.0, 1.1
    // and 1.3 s raise the event at 1.0 and 1.3.
    if (now - last_impact_ >= k_impact_gap) {
        last_impact_ = now;
        Impact_event.invoke();
    }
}

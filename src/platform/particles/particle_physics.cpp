/*
 * Steps the colliding effects in one pass and reports their impacts in a second, so hooks run only
 * after all of them have moved. Hooks may destroy or disable objects, hence the Refs and the
 * repeated checks between calls.
 */
#include "platform/particles/particle_physics.h"

#include <vector>

#include "platform/particles/particle_effect.h"

namespace platform {
namespace {

bool can_hear(const Scene_object* o) {
    return o && o->active_in_hierarchy() && !o->destroy_pending();
}

// Calls the hook of every active component of `receiver` with `other`, while both last.
void report(const Ref<Scene_object>& receiver, const Ref<Scene_object>& other) {
    if (!can_hear(receiver.get()) || !other) return;
    const auto& components = receiver->components();
    // Indexed, with the size read again each time, because a hook may change the component list.
    for (size_t i = 0; i < components.size(); ++i) {
        Component& c = *components[i];
        if (!c.is_active_and_enabled() || c.destroy_pending()) continue;
        c.on_particle_collision(*other);
        if (!can_hear(receiver.get()) || !other) return;
    }
}

}  // namespace

void Particle_physics::fixed_step(float step) {
    std::vector<Ref<Particle_effect>> effects;
    for (Particle_effect* e : engine().find_all_active<Particle_effect>())
        if (e->collision && e->started()) effects.emplace_back(e);
    for (const Ref<Particle_effect>& e : effects)
        if (e) e->simulate(step);

    std::vector<Ref<Scene_object>> struck;
    for (const Ref<Particle_effect>& e : effects) {
        if (!e) continue;
        struck.clear();
        // Several particles hitting one object give one report: impacts on A, B, A leave A, B. The
        // separate list also survives a hook that disables the effect and so clears its events.
        for (const Particle_collision& c : e->collision_events()) {
            bool seen = false;
            for (const auto& s : struck) seen = seen || s == c.object;
            if (!seen && c.object) struck.push_back(c.object);
        }
        const Ref<Scene_object> effect_object(&e->object());
        for (const Ref<Scene_object>& s : struck) {
            if (!e || !e->is_active_and_enabled()) break;
            report(effect_object, s);
            report(s, effect_object);
        }
    }
}

}  // namespace platform

/*
 * Emits, moves and expires the particles of one effect. simulate() moves the live particles, drops
 * the expired ones and only then emits, so a new particle first moves in the following step.
 * update() drives it each frame, except for colliding effects, which are left to Particle_physics.
 * play() prepares the clock, the sorted bursts and the seed that advance_emission() and emit()
 * then use up.
 */
#include "platform/particles/particle_effect.h"

#include <algorithm>
#include <cmath>

#include "platform/particles/particle_physics.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/engine.h"
#include "platform/scene/transform.h"

namespace platform {

void Particle_effect::play() {
    if (playing_) return;
    playing_ = true;
    emitting_ = true;
    time_ = 0;
    rate_carry_ = 0;
    next_burst_ = 0;
    // A sorted copy leaves the scene data in its own order, and later edits to `bursts` count only
    // from the next play(). advance_emission() walks it with a single index, so the times must
    // ascend.
    cycle_bursts_ = bursts;
    std::stable_sort(
        cycle_bursts_.begin(), cycle_bursts_.end(),
        [](const Particle_burst& a, const Particle_burst& b) { return a.time < b.time; });
    random_.set_seed(static_cast<std::uint64_t>(random_seed));
}

void Particle_effect::stop(bool clear_particles) {
    playing_ = false;
    emitting_ = false;
    if (clear_particles) particles_.clear();
}

void Particle_effect::emit(int count) {
    if (count <= 0) return;
    const Vec3 origin = transform().position();
    const Quat rotation = transform().rotation();
    const float max_angle = std::clamp(cone_angle, 0.0f, 180.0f) * k_deg_to_rad;
    // A cone of 0 degrees gives 1, so every direction is straight ahead; 180 gives -1, the whole
    // sphere.
    const float min_cos = std::cos(max_angle);
    // A negative max_particles is raised to 0 before the cast, which would otherwise turn it into
    // a huge limit.
    for (int i = 0;
         i < count && particles_.size() < static_cast<size_t>(std::max(0, max_particles)); ++i) {
        // Uniform over the cap of the unit sphere around +z, then turned with the object.
        float cos_t = 1.0f - random_.value() * (1.0f - min_cos);
        // Rounding can push the difference slightly below zero, where the root would be NaN.
        float sin_t = std::sqrt(std::max(0.0f, 1.0f - cos_t * cos_t));
        float phi = random_.range(0.0f, 2.0f * k_pi);
        Vec3 dir = rotation * Vec3{sin_t * std::cos(phi), sin_t * std::sin(phi), cos_t};
        particles_.push_back(
            {origin, dir * start_speed, 0, start_lifetime, start_size, start_color});
    }
}

void Particle_effect::simulate(float seconds) {
    // Cleared even when no time passes, so old impacts are not read as new ones.
    collisions_.clear();
    if (seconds <= 0) return;
    if (collision) {
        move_colliding(seconds);
    } else {
        const Vec3 pull = k_gravity * gravity_modifier * seconds;
        for (Particle& p : particles_) {
            p.age += seconds;
            // Velocity changes before position: from rest, with modifier 1 and a step of 0.1 s, it
            // becomes -0.981 and the particle falls 0.0981.
            p.velocity += pull;
            p.position += p.velocity * seconds;
        }
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (emitting_) advance_emission(seconds);
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void Particle_effect::move_colliding(float seconds) {
    auto& world = engine().subsystem<Physics_world>();
    const Vec3 pull = k_gravity * gravity_modifier * seconds;
    const float keep = std::clamp(bounce, 0.0f, 1.0f);
    for (Particle& p : particles_) {
        p.age += seconds;
        p.velocity += pull;
        const Vec3 to = p.position + p.velocity * seconds;
        auto hit = world.line_cast(p.position, to, collision_mask, Query_triggers::ignore);
        if (!hit) {
            p.position = to;
            continue;
        }
        Collider* collider = hit->collider;
        Scene_object* struck = hit->rigid_body ? &hit->rigid_body->object() : &collider->object();
        // Recorded before the bounce changes p.velocity, since the event carries the speed of
        // arrival.
        collisions_.push_back({hit->point, hit->normal, p.velocity, Ref<Scene_object>(struck),
                               Ref<Collider>(collider)});
        if (collision_kills) {
            p.position = hit->point;
            p.age = p.lifetime;  // removed below with the particles that died of age
            continue;
        }
        // Reflected, and lifted off the surface so that the next cast does not start inside it.
        const Vec3 v = p.velocity;
        // With v (3, -4, 0), normal (0, 1, 0) and bounce 0.5, the dot is -4 and the result (1.5,
        // 2, 0). The rest of this step's travel is dropped.
        p.velocity = (v - hit->normal * (2 * dot(v, hit->normal))) * keep;
        p.position = hit->point + hit->normal * k_surface_offset;
    }
}

size_t Particle_effect::collision_events(const Scene_object& struck,
                                         std::vector<Particle_collision>& out) const {
    out.clear();
    for (const Particle_collision& c : collisions_)
        if (c.object.get() == &struck) out.push_back(c);
    return out.size();
}

std::vector<Particle_collision> Particle_effect::collision_events(const Scene_object& struck) const {
    std::vector<Particle_collision> out;
    collision_events(struck, out);
    return out;
}

void Particle_effect::advance_emission(float seconds) {
    // The minimum gives each full cycle some time to use up; at zero length a looping effect would
    // never leave the loop below.
    const float cycle = std::max(duration, k_min_duration);
    float remaining = seconds;
    while (remaining > 0 && emitting_) {
        const bool cycle_ends = remaining >= cycle - time_;
        const float step = cycle_ends ? cycle - time_ : remaining;
        // Set to the exact end rather than summed, so rounding cannot skip a burst timed at the
        // end of the cycle.
        time_ = cycle_ends ? cycle : time_ + step;
        remaining -= step;
        for (; next_burst_ < cycle_bursts_.size() && cycle_bursts_[next_burst_].time <= time_;
             ++next_burst_)
            emit(cycle_bursts_[next_burst_].count);
        // At 10 per second and steps of 0.016 s, 0.16 is added each time: the seventh step reaches
        // 1.12, emits one and carries 0.12. Particles refused by max_particles are not owed later.
        rate_carry_ += std::max(0.0f, emission_rate) * step;
        const float whole = std::floor(rate_carry_);
        rate_carry_ -= whole;
        emit(static_cast<int>(whole));
        if (!cycle_ends) break;
        if (looping) {
            // The time left over runs on in the new cycle: 4.9 s into a 5 s cycle, a step of 0.3
            // spends 0.1 here and 0.2 there.
            time_ = 0;
            next_burst_ = 0;
        } else {
            emitting_ = false;
        }
    }
}

void Particle_effect::on_enable() {
    if (collision) engine().subsystem<Particle_physics>();
    if (play_on_awake) play();
}

void Particle_effect::on_disable() {
    // stop() leaves the impacts of the last step in place, so they are cleared separately.
    stop(true);
    collisions_.clear();
}

void Particle_effect::update() {
    if (collision) {
        // Stepped with the physics (the flag may have been set since the effect was enabled).
        engine().subsystem<Particle_physics>();
        return;
    }
    simulate(engine().time().frame_time);
}

}  // namespace platform

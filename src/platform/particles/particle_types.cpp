/*
 * Describes Particle_effect to the type registry, pairing a name and a help text with the way to
 * reach each setting, plus two methods, Play and Stop. Settings whose C++ type can be handed over
 * as it stands are given as member pointers. Bursts and the collision mask go through converting
 * lambdas instead, since one is a list of structs and the other an unsigned number. Nothing here
 * touches a live effect; the lambdas run later, on the effect passed to them.
 */
#include "platform/particles/particle_types.h"

#include <cmath>
#include <vector>

#include "platform/particles/particle_effect.h"

namespace platform {

void register_particle_types(Type_registry& r) {
    using P = Particle_effect;
    // The strings are given apart from the member pointers, so a C++ member can be renamed without
    // changing its registered name. The mask below travels as a signed int with the same bits:
    // layers 0 and 3 give 9, and all 32 layers give -1.
    r.add<P>("Particle_effect")
        .about("Emits particles from its object (blasts, trails, sparks)")
        .field("duration", &P::duration, "seconds of one emission cycle")
        .field("looping", &P::looping, "start a new cycle at the end of each")
        .field("start_lifetime", &P::start_lifetime, "seconds each particle lives")
        .field("start_speed", &P::start_speed,
               "world units per second along the emission direction")
        .field("start_size", &P::start_size, "in world units")
        .field("start_color", &P::start_color, "each particle's colour at birth")
        .field("gravity_modifier", &P::gravity_modifier,
               "times gravity; 0 lets particles fly straight")
        .field("emission_rate", &P::emission_rate,
               "particles per second while emitting; 0 for bursts only")
        // Each burst as [time, count].
        .property(
            "bursts",
            [](const P& p) {
                std::vector<Vec2> out;
                // A float holds whole counts exactly up to 16777216, so ordinary counts survive
                // the trip.
                for (auto& b : p.bursts) out.push_back({b.time, static_cast<float>(b.count)});
                return out;
            },
            [](P& p, const std::vector<Vec2>& list) {
                // Emptied first, so that a written list replaces the bursts rather than adding to
                // them.
                p.bursts.clear();
                // Rounds to the nearest whole count, where a plain cast would cut 9.9999 down to
                // 9. The list may come in any order, because play() works from its own copy sorted
                // by time.
                for (Vec2 b : list) p.bursts.push_back({b.x, static_cast<int>(std::lround(b.y))});
            },
            "extra particles at times within each cycle: [seconds from the cycle start, count]")
        .field("cone_angle", &P::cone_angle,
               "degrees between the forward direction and the cone's side")
        .field("max_particles", &P::max_particles, "emission pauses while this many are alive")
        .field("play_on_awake", &P::play_on_awake, "play when the effect is enabled")
        .field("random_seed", &P::random_seed,
               "the same directions at every play; not the game's random source")
        .field("collision", &P::collision, "particles strike colliders")
        // Bit i stands for layer i; -1 is every layer.
        .property(
            "collision_mask", [](const P& p) { return static_cast<int>(p.collision_mask); },
            [](P& p, int mask) { p.collision_mask = static_cast<Layer_mask>(mask); },
            "layers whose colliders particles strike, one bit per layer (-1: all)")
        .field("collision_kills", &P::collision_kills,
               "a particle dies where it strikes; else it bounces")
        .field("bounce", &P::bounce, "share of its speed a bouncing particle keeps, 0 to 1")
        .method("Play", &P::play)
        // The argument says whether the particles alive go at once.
        .method("Stop", &P::stop);
}

}  // namespace platform

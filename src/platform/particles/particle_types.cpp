#include "platform/particles/particle_types.h"

#include <cmath>
#include <vector>

#include "platform/particles/particle_effect.h"

namespace platform {

void register_particle_types(Type_registry& r) {
    using P = Particle_effect;
    r.add<P>("Particle_effect")
        .field("duration", &P::duration)
        .field("looping", &P::looping)
        .field("start_lifetime", &P::start_lifetime)
        .field("start_speed", &P::start_speed)
        .field("start_size", &P::start_size)
        .field("start_color", &P::start_color)
        .field("gravity_modifier", &P::gravity_modifier)
        .field("emission_rate", &P::emission_rate)
        // Each burst as [time, count].
        .property(
            "bursts",
            [](const P& p) {
                std::vector<Vec2> out;
                for (auto& b : p.bursts) out.push_back({b.time, static_cast<float>(b.count)});
                return out;
            },
            [](P& p, const std::vector<Vec2>& list) {
                p.bursts.clear();
                for (Vec2 b : list) p.bursts.push_back({b.x, static_cast<int>(std::lround(b.y))});
            })
        .field("cone_angle", &P::cone_angle)
        .field("max_particles", &P::max_particles)
        .field("play_on_awake", &P::play_on_awake)
        .field("random_seed", &P::random_seed)
        .field("collision", &P::collision)
        // Bit i stands for layer i; -1 is every layer.
        .property(
            "collision_mask", [](const P& p) { return static_cast<int>(p.collision_mask); },
            [](P& p, int mask) { p.collision_mask = static_cast<Layer_mask>(mask); })
        .field("collision_kills", &P::collision_kills)
        .field("bounce", &P::bounce)
        .method("Play", &P::play)
        // The argument says whether the particles alive go at once.
        .method("Stop", &P::stop);
}

}  // namespace platform

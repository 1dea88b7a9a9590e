#include "platform/render/render_types.h"

#include <cmath>

#include "platform/animation/animator.h"
#include "platform/particles/particle_effect.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"

namespace platform {
namespace {

void register_renderer(Type_registry& r) {
    std::vector<std::pair<std::string, int>> kinds{{"None", 0}};
    for (size_t i = 0; i < Mesh::primitive_names().size(); ++i)
        kinds.emplace_back(Mesh::primitive_names()[i], static_cast<int>(i + 1));
    r.add_enum<Primitive>(std::move(kinds), "Primitive");

    // A mesh that is not a primitive reads as None (and is not carried into copies).
    r.add<Renderer>("Renderer")
        .property(
            "mesh", [](const Renderer& x) { return Mesh::kind_of(x.mesh()); },
            [](Renderer& x, Primitive kind) { x.set_mesh(Mesh::primitive(kind)); })
        // The shared asset by its name in the engine's Material_library; empty for none.
        .property(
            "material",
            [](const Renderer& x) {
                return x.shared_material() ? x.shared_material()->name() : std::string();
            },
            [](Renderer& x, const std::string& name) {
                x.set_shared_material(
                    name.empty() ? nullptr : x.engine().subsystem<Material_library>().get(name));
            })
        // The colour as drawn; a colour other than the material's gives the renderer its own
        // instance. Registered after "material" so that it applies to the material given.
        .property(
            "color", [](const Renderer& x) { return x.color(); },
            [](Renderer& x, Color c) {
                if (c != x.color()) x.set_color(c);
            });
}

void register_light(Type_registry& r) {
    r.add<Light>("Light")
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("shadow_strength", &Light::shadow_strength);
}

void register_animator(Type_registry& r) {
    // Bools and states come before what refers to them.
    r.add<Animator>("Animator")
        .property("bools", &Animator::bool_lines, &Animator::set_bool_lines)
        .property("states", &Animator::state_lines, &Animator::set_state_lines)
        .property("default_state", &Animator::default_state, &Animator::set_default_state)
        .property("transitions", &Animator::transition_lines, &Animator::set_transition_lines)
        .property("behaviours", &Animator::behaviour_lines, &Animator::set_behaviour_lines)
        .field("speed", &Animator::speed);
}

void register_particle_effect(Type_registry& r) {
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

}  // namespace

void register_render_types(Type_registry& registry) {
    register_renderer(registry);
    register_light(registry);
    register_animator(registry);
    register_particle_effect(registry);
}

}  // namespace platform

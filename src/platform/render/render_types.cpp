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
        .about("Draws a mesh with a material at its object's transform")
        .property(
            "mesh", [](const Renderer& x) { return Mesh::kind_of(x.mesh()); },
            [](Renderer& x, Primitive kind) { x.set_mesh(Mesh::primitive(kind)); },
            "the primitive shape drawn (a unit cube, sphere, ...), scaled by the object")
        // The shared asset by its name in the engine's Material_library; empty for none.
        .property(
            "material",
            [](const Renderer& x) {
                return x.shared_material() ? x.shared_material()->name() : std::string();
            },
            [](Renderer& x, const std::string& name) {
                x.set_shared_material(
                    name.empty() ? nullptr : x.engine().subsystem<Material_library>().get(name));
            },
            "the shared material by name; empty for none")
        // The colour as drawn; a colour other than the material's gives the renderer its own
        // instance. Registered after "material" so that it applies to the material given.
        .property(
            "color", [](const Renderer& x) { return x.color(); },
            [](Renderer& x, Color c) {
                if (c != x.color()) x.set_color(c);
            },
            "colour as drawn; other than the material's, the renderer gets its own copy");
}

void register_light(Type_registry& r) {
    r.add<Light>("Light")
        .about("A directional light (the sun)")
        .field("color", &Light::color, "the light's colour")
        .field("intensity", &Light::intensity, "multiplies the colour; 0 turns the light off")
        .field("shadow_strength", &Light::shadow_strength, "0 (no shadows) to 1 (full shadows)");
}

void register_animator(Type_registry& r) {
    // Bools and states come before what refers to them.
    r.add<Animator>("Animator")
        .about("An animation controller: named states, bool parameters and transitions")
        .property("bools", &Animator::bool_lines, &Animator::set_bool_lines,
                  "bool parameters, one entry each: name (false at first) or name=true")
        .property("states", &Animator::state_lines, &Animator::set_state_lines,
                  "states, one entry each: name [length in seconds] [loop] [-> next], e.g. \"Harm "
                  "0.5 -> Idle\"")
        .property("default_state", &Animator::default_state, &Animator::set_default_state,
                  "the state played when the animator starts")
        .property("transitions", &Animator::transition_lines, &Animator::set_transition_lines,
                  "one entry each: from -> to when bool (or when !bool)")
        .property("behaviours", &Animator::behaviour_lines, &Animator::set_behaviour_lines,
                  "state behaviours, one entry each: state: type")
        .field("speed", &Animator::speed, "playback rate of every clip; 0 stands the clips still");
}

void register_particle_effect(Type_registry& r) {
    using P = Particle_effect;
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
                for (auto& b : p.bursts) out.push_back({b.time, static_cast<float>(b.count)});
                return out;
            },
            [](P& p, const std::vector<Vec2>& list) {
                p.bursts.clear();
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

}  // namespace

void register_render_types(Type_registry& registry) {
    register_renderer(registry);
    register_light(registry);
    register_animator(registry);
    register_particle_effect(registry);
}

}  // namespace platform

#pragma once
// A particle effect: emits particles from its object along the object's forward direction and
// moves them on the CPU (gravity, and collisions with the physics world when asked for). The
// settings are scene data.
//
// Emission runs in cycles of `duration` seconds: `emission_rate` particles per second plus the
// bursts at their times within each cycle. A looping effect starts a new cycle at the end of
// each; a non-looping one stops emitting after one cycle and stops playing once its last
// particle has died. Particles live in world space (they stay where they were emitted when the
// object moves) and advance every frame by the scaled frame time. With `play_on_awake` the
// effect plays whenever its object becomes active; deactivation stops and clears it.
//
// With `collision` set the effect runs in the fixed steps instead of the frame (see
// particle_physics.h): each particle's move is a line cast against the solid colliders on the
// layers of `collision_mask` (triggers are passed through, and so is a collider the particle
// starts inside). A particle that strikes one dies there, or bounces off it when
// `collision_kills` is clear. Each strike is an event of that step, kept until the effect's next
// step, and the engine calls on_particle_collision of the effect's components with the struck
// object and of the struck object's components with the effect's object.
#include <cstdint>
#include <vector>

#include "platform/base/random.h"
#include "platform/math/vec.h"
#include "platform/physics/physics_types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace platform {

struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age = 0;       // seconds since it was emitted
    float lifetime = 1;  // seconds it lives in all
    float size = 1;
    Color color;
};

// `count` particles at once, `time` seconds into each cycle.
struct Particle_burst {
    float time = 0;
    int count = 10;
};

// One particle striking a collider.
struct Particle_collision {
    Vec3 point;     // world position of the impact on the collider's surface
    Vec3 normal;    // unit, out of the struck surface
    Vec3 velocity;  // the particle's velocity just before the impact
    // The struck object: the object of the collider's rigid body, or of the collider itself
    // when it is static. Reads empty once that object is destroyed.
    Ref<Scene_object> object;
    Ref<Collider> collider;
};

class Particle_effect : public Component {
  public:
    // Gravity the modifier scales, in units per second squared.
    static constexpr Vec3 k_gravity{0, -9.81f, 0};
    // Shortest cycle; shorter durations count as this long.
    static constexpr float k_min_duration = 0.05f;
    // How far a bouncing particle is put off the surface it struck, in world units.
    static constexpr float k_surface_offset = 1e-3f;

    float duration = 5;        // seconds of one emission cycle
    bool looping = true;       // start a new cycle at the end of each
    float start_lifetime = 5;  // seconds each particle lives
    float start_speed = 5;     // units per second along the emission direction
    float start_size = 1;      // world units
    Color start_color = Color::white();
    float gravity_modifier = 0;  // times k_gravity; 0 lets particles fly straight
    float emission_rate = 10;    // particles per second while emitting; 0 for bursts only
    std::vector<Particle_burst> bursts;
    float cone_angle = 25;     // degrees between the forward direction and the cone's side
    int max_particles = 1000;  // emission pauses while this many are alive
    bool play_on_awake = true;
    int random_seed = 1;     // same directions at every play; not the game's random source
    bool collision = false;  // particles strike colliders (runs in the fixed steps)
    Layer_mask collision_mask = k_all_layers;  // layers whose colliders particles strike
    bool collision_kills = true;               // a particle dies where it strikes; else it bounces
    float bounce = 0.5f;                       // share of its speed a bouncing particle keeps, 0..1

    // Starts a new cycle of emission from time 0; does nothing while already playing.
    void play();
    // Stops emitting; the particles alive live out their lifetime, or go at once with `clear`.
    void stop(bool clear = false);
    // Removes every particle; playing goes on.
    void clear() { particles_.clear(); }
    // Emits `count` particles now (up to max_particles), playing or not.
    void emit(int count);
    // Advances the effect by `seconds`; the engine calls it every frame with the frame time, or
    // every fixed step with its length when `collision` is set. A colliding effect's step
    // replaces the collision events with those of this step (the hooks are only called when
    // the engine runs the step).
    void simulate(float seconds);

    // The impacts of the last step, in the order they happened; valid until the next step.
    const std::vector<Particle_collision>& collision_events() const { return collisions_; }
    // The impacts of the last step on `struck` (as Particle_collision::object names it), written
    // over `out` in order; returns how many. `out` keeps its capacity, so it can be reused.
    size_t collision_events(const Scene_object& struck, std::vector<Particle_collision>& out) const;
    // The same as a new list.
    std::vector<Particle_collision> collision_events(const Scene_object& struck) const;

    // Played and not stopped; a non-looping effect also stops once its cycle is over and its
    // last particle has died.
    bool is_playing() const { return playing_; }
    // Playing and within an emission cycle.
    bool is_emitting() const { return emitting_; }
    // Playing, or particles still alive.
    bool is_alive() const { return playing_ || !particles_.empty(); }
    // Seconds into the current cycle.
    float time() const { return time_; }
    // The live particles, oldest first; valid until the next simulate, emit or clear.
    const std::vector<Particle>& particles() const { return particles_; }
    size_t particle_count() const { return particles_.size(); }

    void on_enable() override;
    void on_disable() override;
    void update() override;

  private:
    void advance_emission(float seconds);
    // Moves the particles by `seconds` with casts against the physics world.
    void move_colliding(float seconds);

    std::vector<Particle> particles_;
    std::vector<Particle_collision> collisions_;
    std::vector<Particle_burst> cycle_bursts_;  // `bursts` sorted by time when play() began
    size_t next_burst_ = 0;
    float time_ = 0;
    float rate_carry_ = 0;  // part of a particle owed by the emission rate
    bool playing_ = false;
    bool emitting_ = false;
    Random random_;
};

}  // namespace platform

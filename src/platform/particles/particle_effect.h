#pragma once
// A particle effect: emits particles from its object along the object's forward direction and
// moves them on the CPU (gravity, no collisions). The settings are scene data.
//
// Emission runs in cycles of `duration` seconds: `emission_rate` particles per second plus the
// bursts at their times within each cycle. A looping effect starts a new cycle at the end of
// each; a non-looping one stops emitting after one cycle and stops playing once its last
// particle has died. Particles live in world space (they stay where they were emitted when the
// object moves) and advance every frame by the scaled frame time. With `play_on_awake` the
// effect plays whenever its object becomes active; deactivation stops and clears it.

#include <cstdint>
#include <vector>

#include "platform/app/random.h"
#include "platform/math/vec.h"
#include "platform/scene/component.h"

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

class Particle_effect : public Component {
  public:
    // Gravity the modifier scales, in units per second squared.
    static constexpr Vec3 k_gravity{0, -9.81f, 0};
    // Shortest cycle; shorter durations count as this long.
    static constexpr float k_min_duration = 0.05f;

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
    int random_seed = 1;  // same directions at every play; not the game's random source

    // Starts a new cycle of emission from time 0; does nothing while already playing.
    void play();
    // Stops emitting; the particles alive live out their lifetime, or go at once with `clear`.
    void stop(bool clear = false);
    // Removes every particle; playing goes on.
    void clear() { particles_.clear(); }
    // Emits `count` particles now (up to max_particles), playing or not.
    void emit(int count);
    // Advances the effect by `seconds`; the engine calls it every frame with the frame time.
    void simulate(float seconds);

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

    std::vector<Particle> particles_;
    std::vector<Particle_burst> cycle_bursts_;  // `bursts` sorted by time when play() began
    size_t next_burst_ = 0;
    float time_ = 0;
    float rate_carry_ = 0;  // part of a particle owed by the emission rate
    bool playing_ = false;
    bool emitting_ = false;
    Random random_;
};

}  // namespace platform

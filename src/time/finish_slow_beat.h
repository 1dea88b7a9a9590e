#pragma once
// The moment of a won run: the whole world runs slowly for a beat of real time, so the figure
// crossing the finish is seen, then normal time comes back. A pause taken during the beat is
// left alone.

#include "platform/scene/behaviour.h"
#include "platform/time/routine.h"

class Finish_slow_beat : public platform::Behaviour {
  public:
    // The time scale during the beat, above 0.
    float Time_scale = 0.25f;
    // Length of the beat in seconds of real (unscaled) time.
    float Beat_time = 1.2f;

    // Runs the beat once per scene; later calls do nothing.
    void Play_beat();

    void on_start() override;
    void on_destroy() override;

  private:
    // Reached through the game state's end-of-run event: a won run plays the beat.
    void Run_ended();
    platform::Routine Beat();

    bool Played_bool = false;
    bool Slowing_bool = false;
};

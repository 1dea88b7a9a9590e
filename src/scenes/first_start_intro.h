#pragma once
// Shows the intro once: at the game's first start (nothing stored under Seen_key yet) the scene
// it sits in gives way to Intro_scene at once; after that the intro plays only when chosen.

#include <string>

#include "platform/scene/behaviour.h"

class First_start_intro : public platform::Behaviour {
  public:
    // The video scene of the intro.
    std::string Intro_scene = "Intro";
    // The settings key that records that the intro was shown (erasing the progress clears it).
    std::string Seen_key = "Intro_seen";

    void on_start() override;
};

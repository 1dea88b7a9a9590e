#pragma once
// Shows its object only when the player's progress cannot be saved (a data folder that can be
// read but not written, or a store that could not be opened): the player is told on screen, not
// only in the log.

#include "platform/scene/behaviour.h"

class Unsaved_progress_notice : public platform::Behaviour {
  public:
    void on_start() override;
};

#pragma once
// Writes the application's version into a label when it starts.

#include "platform/scene/behaviour.h"
#include "platform/ui/ui_text.h"

class Version_manager : public platform::Behaviour {
  public:
    // Absent: nothing is written.
    platform::Ref<platform::Ui_text> Version_text;

    void on_start() override;
};

#pragma once
// Writes the application's version into a label when it starts.

#include <string>

#include "platform/scene/behaviour.h"
#include "platform/ui/ui_text.h"

class Version_manager : public platform::Behaviour {
  public:
    // Absent: nothing is written.
    platform::Ref<platform::Ui_text> Version_text;
    // The label in the player's language, "{0}" standing for the version (a text that is not
    // drawn, kept up to date by a localized text); "Версия: V{0}" when absent.
    platform::Ref<platform::Ui_text> Version_format_text;

    void on_start() override;
    // Follows a change of the format's language.
    void update() override;

  private:
    void Show();
    std::string Shown_format;
};

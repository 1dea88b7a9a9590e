#pragma once
// Shows a level's saved money (1 on a never-played level) whenever its object becomes active:
// the level list's entries tell the player what each level has earned.

#include <cstdint>

#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

namespace platform {
class Ui_text;
}

class Saved_money_text : public platform::Behaviour {
  public:
    // The level's number (its game state's Index_lvl), not its build index.
    std::int32_t Index_lvl = 1;
    // Where the money is shown; the UI text on the same object when absent.
    platform::Ref<platform::Ui_text> Money_text;

    void on_enable() override;
};

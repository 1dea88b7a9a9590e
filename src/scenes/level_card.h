#pragma once
// A level's card in the level list: whenever it becomes active it shows whether the level is
// open (a locked one shows its lock and what opens it, and hides the play button), its stars
// and its best total.

#include <cstdint>
#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

namespace platform {
class Ui_text;
}

class Level_card : public platform::Behaviour {
public:
    // The level's number (its game state's Index_lvl), not its build index.
    std::int32_t Index_lvl = 1;
    // Shown while the level is locked (the lock and the text saying what opens it).
    platform::Ref<platform::Scene_object> Lock;
    // Shown while the level is open; the play button is one of them.
    std::vector<platform::Ref<platform::Scene_object>> Open_array;
    // One text per star, in order; earned ones take the lit colour.
    std::vector<platform::Ref<platform::Ui_text>> Star_array;
    // The level's best total; absent shows nothing.
    platform::Ref<platform::Ui_text> Best_text;

    void on_enable() override;
};

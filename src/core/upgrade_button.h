#pragma once
// An upgrade button of a level's interface: buys one level of a saved per-level integer
// parameter with the level's money, and shows the next price and a level label.

#include <cstdint>

#include "core/save_storehold.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

namespace platform {
class Ui_text;
}

class Upgrade_button : public platform::Behaviour {
public:
    platform::Ref<platform::Ui_text> Lvl_text;
    Type_parameter_value_int Type_parameter = Type_parameter_value_int::Power_lvl;
    platform::Ref<platform::Ui_text> Price_text;
    // Price of the first purchase, and the rise per level.
    std::int32_t Price_value = 100;
    std::int32_t Up_Price_value = 50;
    // This level's upgrade level, loaded at the start.
    std::int32_t Lvl = 0;
    // The level's number, copied from the game state at the start.
    std::int32_t Index_lvl = 0;

    // Buys one level if the money suffices; otherwise nothing changes.
    void Pressing();

    void on_start() override;

private:
    // Refreshes the price and level labels.
    void Preparation();
};

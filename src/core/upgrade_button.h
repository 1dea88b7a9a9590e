#pragma once
// An upgrade button of a level's interface: buys one level of a saved per-level integer
// parameter with the level's money, and shows the next price and a level label; its image shows
// at a glance whether the money suffices.

#include <cstdint>
#include <string>

#include "core/save_storehold.h"
#include "platform/math/vec.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/callback_list.h"
#include "platform/scene/ref.h"

namespace platform {
class Ui_image;
class Ui_text;
}

class Upgrade_button : public platform::Behaviour {
public:
    platform::Ref<platform::Ui_text> Lvl_text;
    // The level caption in the player's language, "{0}" standing for the level (a text that is
    // not drawn, kept up to date by a localized text); "{0}Lvl" when absent.
    platform::Ref<platform::Ui_text> Lvl_format_text;
    // Raised by a press that buys the next level, and by one that cannot be paid, so that each
    // sounds as what it is.
    platform::Event Bought_event;
    platform::Event Refused_event;
    Type_parameter_value_int Type_parameter = Type_parameter_value_int::Power_lvl;
    platform::Ref<platform::Ui_text> Price_text;
    // Price of the first purchase, and the rise per level.
    std::int32_t Price_value = 100;
    std::int32_t Up_Price_value = 50;
    // This level's upgrade level, loaded at the start.
    std::int32_t Lvl = 0;
    // The level's number, copied from the game state at the start.
    std::int32_t Index_lvl = 0;
    // The button's face: Color_affordable while the money suffices, Color_unaffordable when it
    // does not; absent leaves the look alone.
    platform::Ref<platform::Ui_image> Button_image;
    platform::Color Color_affordable{0.2f, 0.65f, 0.3f, 1};
    platform::Color Color_unaffordable{0.42f, 0.42f, 0.45f, 1};

    // Buys one level if the money suffices; otherwise nothing changes.
    void Pressing();

    void on_start() override;
    void update() override;

private:
    // Refreshes the price and level labels.
    void Preparation();
    // What the next purchase charges.
    std::int32_t Charge() const;
    // Writes the shown level into its caption.
    void Show_lvl();

    std::int32_t Shown_lvl = 0;
    std::string Shown_format;
};

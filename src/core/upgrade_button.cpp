#include "core/upgrade_button.h"

#include <string>

#include "core/game_administrator.h"
#include "platform/store/settings_store.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

void Upgrade_button::on_start() {
    if (Game_administrator* game = Game_administrator::Instance())
        Index_lvl = game->Find_out_Index_lvl();
    Lvl = Save_Storehold::Know_parameter(Type_parameter, Index_lvl);
    Preparation();
}

void Upgrade_button::Preparation() {
    if (Price_text) Price_text->text = std::to_string(Price_value + Up_Price_value * (Lvl - 1));
    // Each earlier level adds the purchases made there.
    std::int32_t shown = Lvl;
    for (std::int32_t i = 1; i < Index_lvl; ++i)
        shown += Save_Storehold::Know_parameter(Type_parameter, i) - 1;
    Shown_lvl = shown;
    Show_lvl();
}

void Upgrade_button::Show_lvl() {
    if (!Lvl_text) return;
    Shown_format = Lvl_format_text ? Lvl_format_text->text : std::string("{0}Lvl");
    std::string caption = Shown_format;
    const std::size_t at = caption.find("{0}");
    const std::string number = std::to_string(Shown_lvl);
    if (at == std::string::npos)
        caption = number + caption;
    else
        caption.replace(at, 3, number);
    Lvl_text->text = caption;
}

std::int32_t Upgrade_button::Charge() const {
    // From level 2 on, the charge is one rise below the shown price.
    return Lvl >= 2 ? Price_value + Up_Price_value * (Lvl - 2)
                    : Price_value + Up_Price_value * (Lvl - 1);
}

void Upgrade_button::update() {
    // The language may change while the panel is shown.
    if (Lvl_format_text && Lvl_format_text->text != Shown_format) Show_lvl();
    if (!Button_image) return;
    const Game_administrator* game = Game_administrator::Instance();
    const bool affordable = game && game->Money >= Charge();
    Button_image->color = affordable ? Color_affordable : Color_unaffordable;
}

void Upgrade_button::Pressing() {
    const std::int32_t charge = Charge();
    Game_administrator* game = Game_administrator::Instance();
    if (!game || game->Money < charge) {
        Refused_event.invoke();
        return;
    }
    // The new level goes into the store first, unsaved, so that the money's save writes both in
    // one transaction: a kill between two saves would leave the money spent and the level unsold.
    const std::string key = Save_Storehold::Key(Type_parameter, Index_lvl);
    if (!key.empty()) platform::settings().set_int(key, Lvl + 1);
    if (!game->Money_subtract(charge)) return;
    Lvl += 1;
    Save_Storehold::Save_parameter(Type_parameter, Index_lvl, Lvl);
    Preparation();
    Bought_event.invoke();
}

/*
 * Reads the saved amount anew at each activation, and does nothing when no text component is
 * found.
 */
#include "scenes/saved_money_text.h"

#include <string>

#include "core/save_storehold.h"
#include "platform/ui/ui_text.h"

void Saved_money_text::on_enable() {
    if (!Money_text) Money_text.reset(get_component<platform::Ui_text>());
    if (Money_text)
        Money_text->text = std::to_string(
            Save_Storehold::Know_parameter(Type_parameter_value_int::Money_value, Index_lvl));
}

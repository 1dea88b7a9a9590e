#pragma once
// The floating coin label: shows "+" and an amount, and removes itself after its lifetime.

#include <cstdint>
#include <string>

#include "hud/lifetime_object.h"
#include "platform/ui/ui_text.h"

class UI_coin : public Lifetime_object {
public:
    platform::Ref<platform::Ui_text> Value_text;

    // Value_text shows "+" and the value ("+10").
    void Update_value(std::int32_t value) {
        if (Value_text) Value_text->text = "+" + std::to_string(value);
    }
};

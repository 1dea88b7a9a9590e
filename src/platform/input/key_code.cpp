/*
 * Maps key codes to names and back by searching the k_key_codes table.
 */
#include "platform/input/key_code.h"

#include <algorithm>

namespace platform {

// The binary search needs k_key_codes sorted by code; a code without an entry gives an empty view.
std::string_view to_string(Key_code code) {
    auto it = std::lower_bound(k_key_codes.begin(), k_key_codes.end(), code,
                               [](const Key_code_name& e, Key_code c) { return e.code < c; });
    return it != k_key_codes.end() && it->code == code ? it->name : std::string_view{};
}

std::optional<Key_code> parse_key_code(std::string_view name) {
    for (const Key_code_name& e : k_key_codes)
        if (e.name == name) return e.code;
    return std::nullopt;
}

// Buttons 0 to 6 rely on consecutive enum values from Mouse0 up.
std::optional<Key_code> mouse_button_key(int button) {
    if (button < 0 || button > 6) return std::nullopt;
    return static_cast<Key_code>(static_cast<int>(Key_code::Mouse0) + button);
}

}  // namespace platform

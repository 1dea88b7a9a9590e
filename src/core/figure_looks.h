#pragma once
// The looks the figure can wear: colour schemes opened by the stars earned over all levels. The
// worn look is saved under "Figure_look" (its index; a missing key is the first look).

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/math/vec.h"

struct Figure_look {
    // The look's text name in the language files (section Looks) and its picture's sprite.
    std::string_view name;
    std::string_view sprite;
    // Total stars that open the look.
    std::int32_t stars_needed;
    platform::Color chest, pelvis, head, sleeves, hands, trousers, boots;
};

class Figure_looks {
public:
    Figure_looks() = delete;

    static const std::array<Figure_look, 4>& All();
    // Whether the look at `index` is opened by the stars earned so far.
    static bool Unlocked(std::int32_t index);
    // The worn look: the saved one when it is a look and open, else the first.
    static std::int32_t Worn();
    // Wears the look when it is open (saved at once); false changes nothing.
    static bool Wear(std::int32_t index);
};

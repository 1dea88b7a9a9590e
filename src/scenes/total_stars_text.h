#pragma once
// Shows the stars earned on every level together whenever its object becomes active (the main
// menu's star count).

#include <cstdint>

#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

namespace platform {
class Ui_text;
}

class Total_stars_text : public platform::Behaviour {
public:
    // The number of levels whose stars count (the levels of the build).
    std::int32_t Levels = 6;
    // Where the count is shown; the UI text on the same object when absent.
    platform::Ref<platform::Ui_text> Stars_text;

    void on_enable() override;
};

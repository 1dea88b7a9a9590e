#pragma once
// A shot banner that comes and goes: Show_time seconds after it is shown it fades out over
// Fade_time seconds and hides itself; it also hides at once when an end canvas is shown, so it
// never shows through the results. Its pictures and texts get their own colours back when hidden.

#include <utility>
#include <vector>

#include "platform/math/vec.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"
#include "platform/time/routine.h"

namespace platform {
class Graphic;
}

class Banner_fade : public platform::Behaviour {
  public:
    // Seconds of scaled game time at full strength.
    float Show_time = 1.5f;
    // Seconds of scaled game time of the fade that follows.
    float Fade_time = 0.4f;

    void on_enable() override;
    void on_disable() override;
    void update() override;

  private:
    platform::Routine Fade();
    // Every graphic of the banner at `share` (0 to 1) of its own alpha.
    void Set_alpha_share(float share);

    std::vector<std::pair<platform::Ref<platform::Graphic>, platform::Color>> own_colors_;
};

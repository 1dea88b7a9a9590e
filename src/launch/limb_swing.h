#pragma once
// The figure kicks out of the barrel: for a moment after the launch the looks of its forearms
// and shins swing about their elbows and knees, left against right, fading to rest. Only the
// drawn looks move; the bodies, and so the flight, are left alone.

#include <vector>

#include "platform/math/vec.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

class Limb_swing : public platform::Behaviour {
  public:
    // The Look objects to swing, each the child of a limb hung on a hinge.
    std::vector<platform::Ref<platform::Scene_object>> Look_array;
    float Duration = 1.2f;  // seconds from the launch to rest
    float Amplitude = 50;   // degrees at the start
    float Frequency = 3;    // swings a second

    void on_enable() override;
    void update() override;
    void on_disable() override;

    bool swinging() const { return elapsed_ < Duration; }

  private:
    struct Pivot {
        platform::Scene_object* look = nullptr;
        platform::Vec3 anchor, axis, position;
        platform::Quat rotation;
    };
    void rest();
    std::vector<Pivot> pivots_;
    float elapsed_ = 0;
};

#pragma once
// Base of the slow-motion listeners: each subscribes to the game state's time-dilation switch
// when it starts (joining a slow-down already under way) and enters or leaves its own slowed
// state when told. Disabling unsubscribes it for good.

#include "platform/scene/behaviour.h"

namespace platform {
class Type_registry;
}

class Slow_motion_change : public platform::Behaviour {
public:
    // The callback registered with the game state.
    void Time_dilation_active(bool active);

    void on_start() override;
    void on_disable() override;

protected:
    friend void register_time_types(platform::Type_registry& registry);
    // Replaced by the game state's factor at the start.
    float Time_dilation_factor = 0.1f;

    // Enter and leave the slowed state.
    virtual void On_dilation() = 0;
    virtual void Off_dilation() = 0;

private:
    bool Active_bool = false;
};

#pragma once
// Removes its scene object a fixed time after it is enabled; each enable starts a full wait of
// its own, and deactivating the object ends the wait under way.

#include "platform/scene/behaviour.h"

namespace platform {
class Type_registry;
}

class Lifetime_object : public platform::Behaviour {
public:
    // Seconds of scaled game time.
    float Time_destroy = 10;

    void on_enable() override;

private:
    friend void register_hud_types(platform::Type_registry& registry);
    platform::Routine Destroy_after_lifetime();
    // Destroys the object at once (bound by scene data, e.g. an animation's end).
    void Destroy_obj();
};

#pragma once
// A hint shown once in the player's life: the first time one of the watched objects is active
// (the aim bar, the flying figure, an end canvas) the hint shows for Show_time seconds, or until
// the watched objects are all gone, and the store remembers it under Key, so it never shows again
// (the settings menu's erase brings it back).

#include <string>
#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

class First_run_hint : public platform::Behaviour {
public:
    // The store key that says the hint was shown ("Hint_fire", ...); empty shows it every time.
    std::string Key;
    // The hint's object, shown and hidden.
    platform::Ref<platform::Scene_object> Hint;
    // The hint shows when any of these is active in the hierarchy.
    std::vector<platform::Ref<platform::Scene_object>> Watch_array;
    // Seconds of unscaled time the hint stays.
    float Show_time = 4;

    void on_start() override;
    void update() override;

private:
    bool Watched_active() const;
    enum class State { waiting, shown, done };
    State state_ = State::waiting;
    float shown_for_ = 0;
};

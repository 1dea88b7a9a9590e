#pragma once
// A scene-load button: loads its target at once, or hands it to the loading scene.

#include <cstdint>
#include <string>

#include "platform/scene/behaviour.h"

class Load_scene : public platform::Behaviour {
  public:
    enum class Type_level_loading : std::int32_t { Instant = 0, Progressbar = 1 };

    Type_level_loading Type = Type_level_loading::Instant;
    // The target's build index, used when Scene_name is empty; level entries overwrite it.
    std::int32_t Scene_number = 0;
    // The target's name; empty: the target is Scene_number.
    std::string Scene_name;

    // Loads the target (bound to a button's click); the change happens at the end of the frame.
    void Load();
};

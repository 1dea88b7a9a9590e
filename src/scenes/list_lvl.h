#pragma once
// A level entry: whenever its object becomes active, it points a scene-load button at its level.

#include <cstdint>

#include "platform/scene/behaviour.h"

class Load_scene;

class List_lvl : public platform::Behaviour {
  public:
    // Build index of the level this entry stands for.
    std::int32_t Scene_number = 1;
    // The load button to point at it; may be absent.
    platform::Ref<Load_scene> Script_load_scene;

    void on_enable() override;
};

#pragma once
// Switches lists of scene objects on and then off when it starts.

#include <vector>

#include "platform/scene/behaviour.h"

class On_and_off_start : public platform::Behaviour {
  public:
    // Absent entries are skipped. An object in both lists ends inactive.
    std::vector<platform::Ref<platform::Scene_object>> On_objects;
    std::vector<platform::Ref<platform::Scene_object>> Off_objects;

    void on_start() override;

  private:
    void Active_objects(const std::vector<platform::Ref<platform::Scene_object>>& objects,
                        bool active);
};

#pragma once
// A pager over scene objects: shows one page at a time; next and previous wrap around.

#include <cstdint>
#include <vector>

#include "platform/scene/behaviour.h"

class Lvl_manager : public platform::Behaviour {
  public:
    // The pages; absent ones are skipped.
    std::vector<platform::Ref<platform::Scene_object>> Lvl;
    // Number of the page shown last, from 1. Starts at 1 whatever page the scene shows first.
    std::int32_t N_lvl = 1;

    // Shows the next page, the first after the last.
    void Next_lvl();
    // Shows the previous page, the last before the first.
    void Previous_lvl();

  private:
    void Show_page();
};

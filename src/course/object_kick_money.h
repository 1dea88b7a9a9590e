#pragma once
// A course object that pays its money once, to the first touch of the figure: through its
// trigger volume or its solid collider, whichever comes first.

#include <cstdint>

#include "platform/scene/behaviour.h"
#include "platform/scene/callback_list.h"

class Object_kick_money : public platform::Behaviour {
  public:
    // Base money of this object; the game state raises it by the bonus, the label shows it as is.
    std::int32_t Money = 10;
    // Cleared by the payment; nothing sets it again.
    bool Active = true;
    // Raised with the payment; the scene binds the sound that fits the object's value.
    platform::Event Pay_event;

    void on_trigger_enter(platform::Collider& other) override;
    void on_collision_enter(const platform::Collision& collision) override;

  private:
    // Pays Money to the game state and floats a coin label 1 unit above this object.
    void Add_money();
};

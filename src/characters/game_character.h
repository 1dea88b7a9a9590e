#pragma once
// Abstract base of characters: a head, movement and rotation speeds, a jump force, the
// character's rigid body and Health, a control flag and a grounded flag. An object that carries
// a character always carries a Health and a Rigid_body: the character adds them when it is
// created, if they are missing.

#include "characters/object.h"
#include "platform/physics/rigid_body.h"

class Health;

class Game_character : public Object {
  public:
    // The character's eyes: where line-of-sight tests start.
    platform::Ref<platform::Scene_object> Head;
    // Movement speed as the scene sets it, and as it was when the behaviour started.
    float Speed_movement = 0.1f;
    float Speed_movement_default = 0;
    // Read by nothing yet.
    float Speed_rotation = 1;
    float Jump_force = 100;
    // The own object's body and Health, taken when the behaviour is created.
    platform::Ref<platform::Rigid_body> Body;
    platform::Ref<Health> Health_script;
    // Whether the character is under control.
    bool Control = true;
    // Set by the first collision with an object tagged "Ground"; never cleared.
    bool Grounded = true;

    // Control = active.
    virtual void Active_control(bool active);

    // The start step: My_transform and Speed_movement_default.
    void on_start() override;
    // The creation step: adds a missing Health or Rigid_body, then takes both.
    void on_create() override;
    // The collision step: ground contact sets Grounded.
    void on_collision_enter(const platform::Collision& collision) override;

  protected:
    Game_character() = default;
};

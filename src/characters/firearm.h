#pragma once
// A gun: each Fire() puts a fresh copy of the bullet template at the muzzle, which pushes itself
// off when it starts.

#include "platform/scene/behaviour.h"
#include "platform/scene/template_ref.h"

class Firearm : public platform::Behaviour {
  public:
    // The muzzle: position and orientation of each new bullet.
    platform::Ref<platform::Scene_object> Fire_point;
    // The bullet template (it carries a Bullet).
    platform::Template_ref Bullet_prefab;

    // Fires one bullet; does nothing without a muzzle or a template. Bound in the scenes.
    void Fire();
};

#pragma once
// Small physics scenes in code: static boxes, triggers and loose bodies.

#include <string>

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "support/test_world.h"

namespace test_support {

platform::Physics_world& physics(Test_world& w);

// A static solid box centred at `position`.
platform::Scene_object& static_box(Test_world& w, std::string name, platform::Vec3 position,
                                  platform::Vec3 size);
// A static trigger box.
platform::Scene_object& trigger_box(Test_world& w, std::string name, platform::Vec3 position,
                                   platform::Vec3 size);
// A dynamic ball (a sphere collider on a rigid body).
platform::Scene_object& ball(Test_world& w, std::string name, platform::Vec3 position,
                            float radius = 0.5f, float mass = 1);
// A dynamic box body.
platform::Scene_object& body_box(Test_world& w, std::string name, platform::Vec3 position,
                                platform::Vec3 size, float mass = 1);

}  // namespace test_support

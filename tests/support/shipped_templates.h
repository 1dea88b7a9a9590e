#pragma once
// Copies of the shipped templates (assets/templates/), read through a registry of the test's
// choice: the platform's types alone, or the game's.

#include <map>
#include <string>

#include "platform/scene/scene_loader.h"
#include "support/test_world.h"

namespace test_support {

// The platform's own component types (bodies, colliders, ...), registered once.
const platform::Type_registry& platform_registry();

class Shipped_templates {
  public:
    explicit Shipped_templates(const platform::Type_registry& registry);

    // A copy of templates/<name>.json at `position` in the active scene, awake. A template that
    // does not read fails the test and throws.
    platform::Scene_object& spawn(Test_world& w, const std::string& name, platform::Vec3 position,
                                 platform::Quat rotation = {});

  private:
    platform::Scene_loader loader_;
    std::map<std::string, platform::Template_ref> read_;
};

}  // namespace test_support

#pragma once
// A directional light (the sun): it shines along its object's forward direction and casts
// shadows. The window's renderer lights the scene with the first active one; without any it
// uses a sun from above and behind the course (k_default_rotation).

#include "platform/math/vec.h"
#include "platform/scene/component.h"

namespace platform {

class Light : public Component {
  public:
    // Euler angles in degrees of the sun used when a scene has no light.
    static constexpr Vec3 k_default_rotation{50, -30, 0};

    Color color{1.0f, 0.96f, 0.88f, 1};
    // Multiplies the colour; 0 turns the light off.
    float intensity = 1;
    // 0 (no shadows) to 1 (full shadows).
    float shadow_strength = 0.8f;

    // The direction the light travels, a unit vector.
    Vec3 direction() const;
    // The first active and enabled light of the current engine, or null. Valid for this call.
    static Light* main();
};

}  // namespace platform

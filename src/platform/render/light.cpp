/*
 * Takes a light's direction from its transform, and looks the main light up through the current
 * engine.
 */
#include "platform/render/light.h"

#include "platform/scene/engine.h"
#include "platform/scene/transform.h"

namespace platform {

Vec3 Light::direction() const {
    return transform().forward().normalized();
}

Light* Light::main() {
    Engine* engine = Engine::current_or_null();
    return engine ? engine->find_active<Light>() : nullptr;
}

}  // namespace platform

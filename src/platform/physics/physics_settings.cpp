/*
 * Copies a scene's physics settings into the engine's physics world once, when the component is
 * created. The layer table is reset before the listed pairs are switched off.
 */
#include "platform/physics/physics_settings.h"

#include <cmath>
#include <string>

#include "platform/base/log.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"

namespace platform {
namespace {
// Layers come as floats because a pair is stored as a Vec2. 31 passes; 32, 3.5 and NaN do not.
bool whole_layer(float v) {
    return v >= 0 && v < k_layer_count && std::floor(v) == v;
}
}  // namespace

void Physics_settings::on_create() {
    auto& world = engine().subsystem<Physics_world>();
    world.set_gravity(gravity);
    world.set_queries_hit_triggers(queries_hit_triggers);
    world.set_solver_iterations(solver_iterations);
    // Clears what earlier settings switched off. Starting b at a visits each unordered pair once,
    // a layer with itself included: 32 * 33 / 2 = 528 calls.
    for (int a = 0; a < k_layer_count; ++a)
        for (int b = a; b < k_layer_count; ++b) world.set_layers_collide(a, b, true);
    for (Vec2 pair : layers_not_colliding) {
        if (!whole_layer(pair.x) || !whole_layer(pair.y)) {
            log_warning("Physics_settings on '" + object().name() +
                        "': layers_not_colliding entry [" + std::to_string(pair.x) + ", " +
                        std::to_string(pair.y) + "] is not a pair of layers 0..31; skipped");
            continue;
        }
        world.set_layers_collide(static_cast<int>(pair.x), static_cast<int>(pair.y), false);
    }
}

}  // namespace platform

#include "platform/render/debug_overlay.h"

#include "platform/scene/scene_object.h"

namespace platform {
namespace {
void make_debug_overlay(Engine& engine) {
    engine.subsystem<Debug_overlay>();
}
// Wherever the overlay is linked in, editor mode brings it.
[[maybe_unused]] const bool registered = (register_debug_overlay(), true);
}  // namespace

void register_debug_overlay() {
    Engine::register_editor_subsystem(make_debug_overlay);
}

void Debug_overlay::render() {
    draw_.clear();
    if (!engine().editor_mode()) return;
    // By index: an overlay hook may create objects or components (they wait for the next frame).
    for (size_t s = 0; s < engine().scenes().size(); ++s) {
        const auto& objects = engine().scenes()[s]->objects();
        const size_t object_count = objects.size();
        for (size_t o = 0; o < object_count; ++o) {
            Scene_object& object = *objects[o];
            if (!object.alive() || !object.active_in_hierarchy()) continue;
            const size_t component_count = object.components().size();
            for (size_t c = 0; c < component_count; ++c) {
                Component& component = *object.components()[c];
                if (component.created() && component.is_active_and_enabled())
                    component.on_debug_overlay(draw_);
            }
        }
    }
}

}  // namespace platform

/*
 * Colours a figure once, at its start, from the look that is worn at that moment. A table pairs
 * child names with colours, and left and right limbs share one. A look chosen later does not
 * repaint a figure that has already started.
 */
#include "core/figure_look_wearer.h"

#include <utility>

#include "core/figure_looks.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

void Figure_look_wearer::on_start() {
    const Figure_look& look = Figure_looks::All()[static_cast<size_t>(Figure_looks::Worn())];
    const std::pair<const char*, platform::Color> parts[] = {
        {"Chest", look.chest},          {"Head", look.head},
        {"Upper_arm_left", look.sleeves}, {"Upper_arm_right", look.sleeves},
        {"Lower_arm_left", look.hands},  {"Lower_arm_right", look.hands},
        {"Upper_leg_left", look.trousers}, {"Upper_leg_right", look.trousers},
        {"Lower_leg_left", look.boots},  {"Lower_leg_right", look.boots},
    };
    // A missing part, "Look" child or renderer is skipped, so an incomplete figure keeps its other
    // colours.
    auto paint = [](platform::Scene_object* part, platform::Color colour) {
        if (!part) return;
        if (platform::Transform* shown = part->transform().find("Look"))
            if (auto* renderer = shown->object().get_component<platform::Renderer>())
                renderer->set_color(colour);
    };
    for (const auto& [name, colour] : parts)
        if (platform::Transform* part = transform().find(name)) paint(&part->object(), colour);
    // The pelvis is the figure's own object, not a child, so it is painted apart from the table.
    paint(&object(), look.pelvis);
}

/*
 * Recolours the crown and trunk parts of matching root objects once, when the behaviour starts.
 */
#include "utilities/level_look.h"

#include <utility>

#include "platform/render/renderer.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

void Level_look::on_start() {
    // An empty prefix would match every root name.
    if (Prop_prefix.empty()) return;
    for (platform::Scene_object* root : object().scene().root_objects()) {
        // Matches at position 0 only: "Tree" accepts "Tree_2" but not "Old_Tree".
        if (root->name().rfind(Prop_prefix, 0) != 0) continue;
        for (auto [part, colour] : {std::pair{"Crown", Crown_color}, std::pair{"Trunk", Trunk_color}})
            if (platform::Transform* t = root->transform().find(part))
                if (auto* renderer = t->object().get_component<platform::Renderer>())
                    renderer->set_color(colour);
    }
}

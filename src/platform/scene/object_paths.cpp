/*
 * Converts between live objects and slash-joined paths: one direction climbs the parent transforms
 * and puts names in front, the other walks down from the scene's roots one segment at a time.
 */
#include "platform/scene/object_paths.h"

#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

namespace platform {

std::string object_path(const Scene_object& object) {
    std::string out = object.name();
    for (const Transform* t = object.transform().parent(); t; t = t->parent())
        out = t->object().name() + "/" + out;
    return out;
}

Scene_object* find_by_path(const Scene& scene, std::string_view path) {
    Scene_object* current = nullptr;
    size_t start = 0;
    // With <= an empty last segment is still looked up: "A/" searches A for a child with an empty
    // name, and "" searches the roots for one.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view segment = path.substr(start, end - start);
        Scene_object* next = nullptr;
        if (!current) {
            for (Scene_object* root : scene.root_objects())
                if (root->alive() && root->name() == segment) {
                    next = root;
                    break;
                }
        } else if (Transform* child = current->transform().find(segment)) {
            next = &child->object();
        }
        if (!next) return nullptr;
        current = next;
        start = end + 1;
    }
    return current;
}

}  // namespace platform

/*
 * Defines the destructor where Scene_object is complete, as unique_ptr needs, and gathers non-null
 * parentless objects as borrowed pointers.
 */
#include "platform/scene/scene.h"

#include "platform/scene/scene_object.h"

namespace platform {

Scene::~Scene() = default;

std::vector<Scene_object*> Scene::root_objects() const {
    std::vector<Scene_object*> out;
    for (auto& o : objects_)
        if (o && !o->transform().parent()) out.push_back(o.get());
    return out;
}

}  // namespace platform

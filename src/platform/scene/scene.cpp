/*
 * Defines the scene's construction and destruction, and finds its root objects by scanning the
 * owned ones, passing over empty slots and objects with a parent.
 */
#include "platform/scene/scene.h"

#include "platform/scene/scene_object.h"

namespace platform {

Scene::Scene(Engine& engine, std::string name, int build_index)
    : engine_(&engine), name_(std::move(name)), build_index_(build_index) {}

Scene::~Scene() = default;

std::vector<Scene_object*> Scene::root_objects() const {
    std::vector<Scene_object*> out;
    for (auto& o : objects_)
        if (o && !o->transform().parent()) out.push_back(o.get());
    return out;
}

}  // namespace platform

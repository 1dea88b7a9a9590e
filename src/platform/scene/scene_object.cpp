/*
 * Keeps each object's cached in-hierarchy flag in step with its own flag, its pending destruction
 * and its parent, and passes every change to its components and then down the tree. Components
 * enter through attach, which wakes them at once only if the object is already awake and active;
 * otherwise they wait for awaken or a later activation. Wherever a component is created here, its
 * active state is refreshed afterwards.
 */
#include "platform/scene/scene_object.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform/scene/engine.h"

namespace platform {

Scene_object::Scene_object(Engine& engine, Scene& scene, std::string name)
    : engine_(&engine), scene_(&scene), transform_(*this), name_(std::move(name)) {}

Scene_object::~Scene_object() = default;

void Scene_object::set_layer(int layer) {
    if (layer < 0 || layer > 31) {
        log_warning("layer " + std::to_string(layer) + " of '" + name_ + "' is outside 0..31; kept " +
                    std::to_string(layer_));
        return;
    }
    if (layer == layer_) return;
    layer_ = layer;
    engine_->layer_changed();
}

void Scene_object::set_active(bool on) {
    if (active_self_ == on) return;
    active_self_ = on;
    update_hierarchy_activation();
}

void Scene_object::update_hierarchy_activation() {
    // Reads the parent's cached flag, so a parent has to be updated before its children, as the
    // recursion below does.
    Transform* parent = transform_.parent();
    bool now = active_self_ && !destroy_pending_ && (!parent || parent->object().active_in_hierarchy_);
    if (now == active_in_hierarchy_) return;
    active_in_hierarchy_ = now;
    // Index loop: a hook may add components to this object.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (now && awake_ && !c.created_ && !c.destroying_) engine_->component_created(c);
        c.refresh_active_state();
        if (!now) engine_->scheduler().stop_all(c);
    }
    // Iterates over a copy, since a hook run further down may reparent a child and so change the
    // list.
    std::vector<Transform*> children = transform_.children();
    for (Transform* child : children) child->object().update_hierarchy_activation();
}

Component& Scene_object::attach(std::unique_ptr<Component> c, unsigned hooks, bool awaken_now) {
    Component& ref = *c;
    ref.object_ = this;
    ref.hooks_ = hooks;
    component_hooks_ |= hooks;
    components_.push_back(std::move(c));
    engine_->component_attached(ref);
    if (awaken_now && awake_ && active_in_hierarchy_) {
        engine_->component_created(ref);
        ref.refresh_active_state();
    }
    return ref;
}

void Scene_object::awaken() {
    // Set even on an inactive object, so that a later activation creates its components.
    awake_ = true;
    if (!active_in_hierarchy_) return;
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (!c.created_ && !c.destroying_) engine_->component_created(c);
        c.refresh_active_state();
    }
}

}  // namespace platform

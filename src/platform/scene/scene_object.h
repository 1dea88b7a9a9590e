#pragma once
// An entity of a loaded scene: name, tag, layer, activation, a transform and its components.

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace platform {

class Scene;

class Scene_object : public Tracked {
public:
    Scene_object(Engine& engine, Scene& scene, std::string name);
    ~Scene_object() override;
    Scene_object(const Scene_object&) = delete;
    Scene_object& operator=(const Scene_object&) = delete;

    Engine& engine() const { return *engine_; }
    Scene& scene() const { return *scene_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag) { tag_ = std::move(tag); }
    bool compare_tag(std::string_view tag) const { return tag_ == tag; }
    // Physics layer, 0 to 31.
    int layer() const { return layer_; }
    void set_layer(int layer);

    // The object's own flag.
    bool active_self() const { return active_self_; }
    // Own flag and every ancestor's.
    bool active_in_hierarchy() const { return active_in_hierarchy_; }
    // Changes the own flag; hooks of this object and its children follow.
    void set_active(bool on);
    // True once destroy() was asked for; the object goes at the end of the frame.
    bool destroy_pending() const { return destroy_pending_; }

    // Adds a component; on an active object its on_create and on_enable run at once.
    template <class T, class... Args>
    T& add_component(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c), hook_mask<T>());
        return ref;
    }
    // Adds an already made component (the scene loader's path). `hooks` from hook_mask<T>().
    Component& attach(std::unique_ptr<Component> c, unsigned hooks, bool awaken_now = true);

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // False when no component this object has ever had overrides the hook (a Hook_bits value),
    // so that the engine need not look at each one.
    bool may_handle(Hook_bits hook) const { return (component_hooks_ & hook) != 0; }

    // First component of type T (or derived) on this object, or null.
    template <class T>
    T* get_component() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> get_components() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
        return out;
    }
    // On this object or the nearest ancestor that has one.
    template <class T>
    T* get_component_in_parent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->object().get_component<T>()) return c;
        return nullptr;
    }
    // On this object or any descendant, depth first; inactive children only with include_inactive.
    template <class T>
    T* get_component_in_children(bool include_inactive = false) const {
        if (!include_inactive && !active_in_hierarchy_) return nullptr;
        if (T* c = get_component<T>()) return c;
        for (Transform* child : transform_.children())
            if (T* c = child->object().get_component_in_children<T>(include_inactive)) return c;
        return nullptr;
    }
    template <class T>
    std::vector<T*> get_components_in_children(bool include_inactive = false) const {
        std::vector<T*> out;
        collect_in_children<T>(out, include_inactive);
        return out;
    }

    // Runs on_create and on_enable of components not yet created (after a loader set fields).
    void awaken();

private:
    friend class Engine;
    friend class Transform;
    template <class T>
    void collect_in_children(std::vector<T*>& out, bool include_inactive) const {
        if (!include_inactive && !active_in_hierarchy_) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
        for (Transform* child : transform_.children())
            child->object().collect_in_children<T>(out, include_inactive);
    }
    void update_hierarchy_activation();

    Engine* engine_;
    Scene* scene_;
    Transform transform_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_self_ = true;
    bool active_in_hierarchy_ = true;
    bool destroy_pending_ = false;
    bool awake_ = false;  // false while a loader is still building the object
    unsigned component_hooks_ = 0;  // the hooks of every component attached so far
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace platform

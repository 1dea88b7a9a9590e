#include "platform/scene/object_pool.h"

#include <algorithm>

#include "platform/scene/scene_object.h"

namespace platform {

Object_pool::Kept& Object_pool::kept_for(const SceneObject& prefab) {
    Kept& k = kept_[&prefab];
    if (k.prefab.get() != &prefab) {
        // A template that was destroyed: its copies can never be asked for again.
        for (auto& c : k.copies)
            if (SceneObject* o = c.get()) engine().destroy(*o);
        k.copies.clear();
        k.prefab.reset(&prefab);
    }
    return k;
}

SceneObject* Object_pool::spawn(const SceneObject& prefab, Vec3 position, Quat rotation) {
    Kept& k = kept_for(prefab);
    while (!k.copies.empty()) {
        SceneObject* o = k.copies.back().get();
        k.copies.pop_back();
        if (!o || o->destroy_pending()) continue;
        auto it = copies_.find(o);
        if (it == copies_.end() || it->second.object.get() != o) continue;
        it->second.kept = false;
        if (o->transform().parent()) o->transform().set_parent(nullptr, false);
        o->transform().set_position(position);
        o->transform().set_rotation(rotation);
        o->set_active(true);
        return o;
    }
    SceneObject* o = engine().instantiate(prefab, position, rotation, nullptr);
    if (!o) return nullptr;
    // Templates are often kept inactive; a spawned copy is always in play.
    o->set_active(true);
    if (copies_.size() >= prune_at_) forget_dead_copies();
    copies_[o] = Copy{Ref<SceneObject>(o), Ref<const SceneObject>(&prefab), false};
    return o;
}

void Object_pool::despawn(SceneObject& object) {
    auto it = copies_.find(&object);
    if (it == copies_.end() || it->second.object.get() != &object) {
        engine().destroy(object);
        return;
    }
    Copy& copy = it->second;
    if (copy.kept || object.destroy_pending()) return;
    const SceneObject* prefab = copy.prefab.get();
    if (!prefab) {
        // Its template is gone, so nothing can ask for this copy again.
        engine().destroy(object);
        return;
    }
    copy.kept = true;
    object.set_active(false);
    kept_for(*prefab).copies.emplace_back(&object);
}

bool Object_pool::owns(const SceneObject& object) const {
    auto it = copies_.find(&object);
    return it != copies_.end() && it->second.object.get() == &object;
}

size_t Object_pool::kept_count(const SceneObject& prefab) const {
    auto it = kept_.find(&prefab);
    if (it == kept_.end() || it->second.prefab.get() != &prefab) return 0;
    return static_cast<size_t>(std::count_if(it->second.copies.begin(), it->second.copies.end(),
                                             [](const Ref<SceneObject>& r) { return r && !r->destroy_pending(); }));
}

void Object_pool::forget_dead_copies() {
    for (auto it = copies_.begin(); it != copies_.end();)
        it = it->second.object ? std::next(it) : copies_.erase(it);
    prune_at_ = std::max<size_t>(64, copies_.size() * 2);
}

}  // namespace platform

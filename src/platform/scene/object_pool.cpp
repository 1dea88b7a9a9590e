/*
 * Two tables work together: copies_ ties a copy made here to its template, and kept_ holds a stack
 * of despawned copies per template address. Spawning pops that stack until a usable copy turns up
 * and makes a new one only when it runs out; despawning pushes onto it. Objects can die outside
 * the pool and leave stale entries, so an address found in copies_ counts only if its Ref still
 * yields that same object.
 */
#include "platform/scene/object_pool.h"

#include <algorithm>

#include "platform/scene/scene_object.h"

namespace platform {

bool Object_pool::Prefab::alive() const {
    // A live thing at `key` is this template: a destroyed one's address may be reused, but then
    // its Ref or weak pointer has expired.
    if (object) return object.get() == key;
    auto s = source.lock();
    return s && s.get() == key;
}

Object_pool::Kept& Object_pool::kept_for(const Prefab& prefab) {
    Kept& k = kept_[prefab.key];
    // A newly inserted entry has an empty template and so also reads as not alive; this branch
    // fills it in.
    if (!k.prefab.alive()) {
        // A template that was destroyed: nothing can ask for its copies again.
        for (auto& c : k.copies)
            if (Scene_object* o = c.get()) engine().destroy(*o);
        k.copies.clear();
        k.prefab = prefab;
    }
    return k;
}

template <class Make>
Scene_object* Object_pool::spawn(const Prefab& prefab, Vec3 position, Quat rotation, Make make) {
    // An empty template reference is not alive, so it adds no entry to kept_ and goes straight to
    // make.
    if (prefab.alive()) {
        Kept& k = kept_for(prefab);
        while (!k.copies.empty()) {
            Scene_object* o = k.copies.back().get();
            k.copies.pop_back();
            if (!o || o->destroy_pending()) continue;
            auto it = copies_.find(o);
            if (it == copies_.end() || it->second.object.get() != o) continue;
            it->second.kept = false;
            // A copy may have been put under a parent since it was made; detach it before the pose
            // is set.
            if (o->transform().parent()) o->transform().set_parent(nullptr, false);
            o->transform().set_position(position);
            o->transform().set_rotation(rotation);
            o->set_active(true);
            return o;
        }
    }
    Scene_object* o = make();
    if (!o) return nullptr;
    // Templates are often kept inactive; a spawned copy is always in play.
    o->set_active(true);
    // Pruning before the insertion keeps the new copy out of the sweep.
    if (copies_.size() >= prune_at_) forget_dead_copies();
    copies_[o] = Copy{Ref<Scene_object>(o), prefab, false};
    return o;
}

Scene_object* Object_pool::spawn(const Template_ref& prefab, Vec3 position, Quat rotation) {
    auto source = prefab.source();
    Prefab p{source.get(), {}, source};
    return spawn(p, position, rotation,
                 [&] { return engine().instantiate(prefab, position, rotation, nullptr); });
}

Scene_object* Object_pool::spawn(const Scene_object& prefab, Vec3 position, Quat rotation) {
    Prefab p{&prefab, Ref<const Scene_object>(&prefab), {}};
    return spawn(p, position, rotation,
                 [&] { return engine().instantiate(prefab, position, rotation, nullptr); });
}

void Object_pool::despawn(Scene_object& object) {
    auto it = copies_.find(&object);
    if (it == copies_.end() || it->second.object.get() != &object) {
        engine().destroy(object);
        return;
    }
    Copy& copy = it->second;
    if (copy.kept || object.destroy_pending()) return;
    if (!copy.prefab.alive()) {
        engine().destroy(object);
        return;
    }
    // Marked before deactivation, so a despawn repeated during set_active returns early; the copy
    // joins the stack only afterwards, so it cannot be spawned again while still being switched
    // off.
    copy.kept = true;
    object.set_active(false);
    kept_for(copy.prefab).copies.emplace_back(&object);
}

bool Object_pool::owns(const Scene_object& object) const {
    auto it = copies_.find(&object);
    return it != copies_.end() && it->second.object.get() == &object;
}

size_t Object_pool::kept_count(const void* key) const {
    auto it = kept_.find(key);
    if (it == kept_.end() || !it->second.prefab.alive()) return 0;
    const auto& copies = it->second.copies;
    return static_cast<size_t>(
        std::count_if(copies.begin(), copies.end(),
                      [](const Ref<Scene_object>& r) { return r && !r->destroy_pending(); }));
}

size_t Object_pool::kept_count(const Template_ref& prefab) const {
    return kept_count(prefab.source().get());
}

size_t Object_pool::kept_count(const Scene_object& prefab) const {
    return kept_count(&prefab);
}

void Object_pool::forget_dead_copies() {
    for (auto it = copies_.begin(); it != copies_.end();)
        it = it->second.object ? std::next(it) : copies_.erase(it);
    // The limit follows the survivors, so sweeps stay rare as the pool grows: 20 left gives 64, 50
    // left gives 100.
    prune_at_ = std::max<size_t>(64, copies_.size() * 2);
}

}  // namespace platform

/*
 * Clones a live object tree in two passes. The first creates an object and its components for each
 * source object and records original-to-copy pairs in Copy_map; the second copies the field
 * values, passing each through remap so that references inside the tree move to the copies. Fields
 * have to wait for the second pass because a component may refer to one created later, such as a
 * root's component pointing at a child's.
 */
#include "platform/scene/scene_copier.h"

#include <tuple>
#include <unordered_map>

#include "platform/base/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/type_registry.h"

namespace platform {
namespace {

struct Copy_map {
    std::unordered_map<const Scene_object*, Scene_object*> objects;
    std::unordered_map<const Component*, Component*> components;
};

// Looks a reference up in the map and returns the value unchanged when it is not there. That
// covers null, objects outside the tree and components that were left out of the copy.
Value remap(const Value& v, const Copy_map& map) {
    if (auto* o = std::get_if<Scene_object*>(&v.data)) {
        auto it = map.objects.find(*o);
        return it == map.objects.end() ? v : Value(it->second);
    }
    if (auto* c = std::get_if<Component*>(&v.data)) {
        auto it = map.components.find(*c);
        return it == map.components.end() ? v : Value(it->second);
    }
    // Records are stored as value lists too, so this recursion also reaches references in their
    // fields.
    if (auto* list = std::get_if<std::vector<Value>>(&v.data)) {
        std::vector<Value> out;
        out.reserve(list->size());
        for (auto& e : *list) out.push_back(remap(e, map));
        return Value(std::move(out));
    }
    if (auto* listeners = std::get_if<std::vector<Listener_value>>(&v.data)) {
        std::vector<Listener_value> out = *listeners;
        for (auto& l : out)
            if (auto it = map.components.find(l.target); it != map.components.end())
                l.target = it->second;
        return Value(std::move(out));
    }
    return v;
}

}  // namespace

Scene_object* copy_object_tree(const Type_registry& registry, const Scene_object& source,
                              Scene& scene, Transform* parent) {
    Engine& engine = scene.engine();
    // Breadth-first list that grows while it is walked, hence the index instead of iterators.
    // Parents precede their children, which the map lookup of the parent's copy below relies on. A
    // dead child is skipped with everything under it.
    std::vector<const Scene_object*> order{&source};
    for (size_t i = 0; i < order.size(); ++i)
        for (Transform* c : order[i]->transform().children())
            if (c->object().alive()) order.push_back(&c->object());

    Copy_map map;
    std::vector<std::tuple<const Component*, Component*, const Component_type*>> copied;
    for (const Scene_object* s : order) {
        Scene_object& o = engine.create_object(s->name(), &scene);
        Transform* p = s == &source
                           ? parent
                           : &map.objects.at(&s->transform().parent()->object())->transform();
        if (p) o.transform().set_parent(p, false);
        o.set_tag(s->tag());
        o.set_layer(s->layer());
        // Local values are set after parenting, so whatever set_parent left in them is
        // overwritten.
        o.transform().set_local_position(s->transform().local_position());
        o.transform().set_local_rotation(s->transform().local_rotation());
        o.transform().set_local_scale(s->transform().local_scale());
        o.set_active(s->active_self());
        for (auto& c : s->components()) {
            if (!c->alive()) continue;
            const Component_type* type = registry.type_of(*c);
            if (!type || !type->make) {
                const Component& unregistered = *c;
                log_warning("copy of '" + object_path(*s) + "': a component of class " +
                            short_type_name(typeid(unregistered)) +
                            " is not registered and is left out");
                continue;
            }
            std::unique_ptr<Component> made = type->create();
            made->set_enabled(c->enabled());
            Component& ref = o.attach(std::move(made), type->hooks, false);
            map.components[c.get()] = &ref;
            copied.emplace_back(c.get(), &ref, type);
        }
        map.objects[s] = &o;
    }
    for (auto& [from, to, type] : copied)
        for (const Field_info& f : type->fields) f.set(*to, remap(f.get(*from), map));
    return map.objects.at(&source);
}

void install_copier(Engine& engine, const Type_registry& registry) {
    engine.set_copier([&registry](const Scene_object& source, Scene& scene, Transform* parent) {
        return copy_object_tree(registry, source, scene, parent);
    });
}

}  // namespace platform

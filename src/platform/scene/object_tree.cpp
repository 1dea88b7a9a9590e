/*
 * Turns a checked tree of plain data into live objects in a scene. References in the data are node
 * and component indices, so the same tree can be built repeatedly; each build fills its own table
 * of pointers, and to_live looks the indices up there while fields are set.
 */
#include "platform/scene/object_tree.h"

#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_object.h"

namespace platform {

size_t Scene_data::object_count() const {
    return tree_ ? tree_->nodes.size() : 0;
}

namespace loading {
namespace {

// Link indices must be valid for b, as they are used unchecked. Lists are converted element by
// element, recursively; what is left after the four tests is a listener list.
Value to_live(const Data_value& value, const Built& b) {
    if (auto* v = std::get_if<Value>(&value.v)) return *v;
    if (auto* o = std::get_if<Object_link>(&value.v))
        return Value(b.objects[static_cast<size_t>(o->node)]);
    if (auto* c = std::get_if<Component_link>(&value.v))
        return Value(b.components[static_cast<size_t>(c->node)][static_cast<size_t>(c->component)]);
    if (auto* l = std::get_if<Data_list>(&value.v)) {
        std::vector<Value> out;
        out.reserve(l->size());
        for (auto& e : *l) out.push_back(to_live(e, b));
        return Value(std::move(out));
    }
    std::vector<Listener_value> out;
    for (auto& l : std::get<Listener_links>(value.v))
        out.push_back({b.components[static_cast<size_t>(l.node)][static_cast<size_t>(l.component)],
                       l.method, l.argument});
    return Value(std::move(out));
}

}  // namespace

// A link to node 2, shifted by 10, points to node 12. Component indices stay, since they count
// within their node.
void shift(Data_value& value, int delta) {
    if (auto* o = std::get_if<Object_link>(&value.v)) o->node += delta;
    if (auto* c = std::get_if<Component_link>(&value.v)) c->node += delta;
    if (auto* l = std::get_if<Data_list>(&value.v))
        for (auto& e : *l) shift(e, delta);
    if (auto* ls = std::get_if<Listener_links>(&value.v))
        for (auto& e : *ls) e.node += delta;
}

Built build_tree(Engine& engine, Scene& scene, const Object_tree& tree) {
    Built b;
    b.objects.reserve(tree.nodes.size());
    b.components.resize(tree.nodes.size());
    for (size_t i = 0; i < tree.nodes.size(); ++i) {
        const Node_data& n = tree.nodes[i];
        Scene_object& o = engine.create_object(n.name, &scene);
        // The parent's pointer is already in b.objects because a parent comes earlier in the list.
        if (n.parent >= 0)
            o.transform().set_parent(&b.objects[static_cast<size_t>(n.parent)]->transform(), false);
        o.set_tag(n.tag);
        o.set_layer(n.layer);
        o.transform().set_local_position(n.position);
        o.transform().set_local_euler_angles(n.rotation);
        o.transform().set_local_scale(n.scale);
        o.set_active(n.active);
        for (const Component_data& c : n.components) {
            std::unique_ptr<Component> made = c.type->create();
            made->set_enabled(c.enabled);
            b.components[i].push_back(&o.attach(std::move(made), c.type->hooks, false));
        }
        b.objects.push_back(&o);
    }
    // Fields wait for a second pass because a link may point to a later node, whose pointer does
    // not exist during the first.
    for (size_t i = 0; i < tree.nodes.size(); ++i) {
        const Node_data& n = tree.nodes[i];
        for (size_t k = 0; k < n.components.size(); ++k)
            for (const Field_data& f : n.components[k].fields)
                n.components[k].type->fields[f.index].set(*b.components[i][k], to_live(f.value, b));
    }
    return b;
}

}  // namespace loading
}  // namespace platform

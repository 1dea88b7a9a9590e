#pragma once
// A checked scene or template file as the loader keeps it: its objects in pre-order, references
// between them as indices into the same list, so that one tree can be built many times (a
// template's copies) and handed between threads. Used by the loader's files only.

#include <string>
#include <variant>
#include <vector>

#include "platform/scene/type_registry.h"

namespace platform {

class Component;
class Engine;
class Scene;
class Scene_object;

struct Object_link {
    int node = -1;
};
struct Component_link {
    int node = -1;
    int component = -1;
};
struct Listener_link {
    int node = -1;
    int component = -1;
    std::string method;
    Method_arg argument;
};
struct Data_value;
using Data_list = std::vector<Data_value>;
using Listener_links = std::vector<Listener_link>;
struct Data_value {
    std::variant<Value, Object_link, Component_link, Data_list, Listener_links> v;
};
struct Field_data {
    size_t index = 0;  // into the component type's fields
    Data_value value;
};
struct Component_data {
    const Component_type* type = nullptr;
    bool enabled = true;
    std::vector<Field_data> fields;  // in registration order
};
struct Node_data {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position{};
    Vec3 rotation{};  // Euler degrees
    Vec3 scale{1, 1, 1};
    int parent = -1;  // always an earlier node
    std::vector<Component_data> components;
};
struct Object_tree {
    std::vector<Node_data> nodes;
};

namespace loading {

// Moves every reference of `value` by `delta` nodes (a tree copied into another at an offset).
void shift(Data_value& value, int delta);

// The live objects of one build of a tree, by node, and their components in file order.
struct Built {
    std::vector<Scene_object*> objects;
    std::vector<std::vector<Component*>> components;
};

// Makes the objects (not awake: no hook has run), then sets every field, so that references
// between them all point at finished objects.
Built build_tree(Engine& engine, Scene& scene, const Object_tree& tree);

}  // namespace loading
}  // namespace platform

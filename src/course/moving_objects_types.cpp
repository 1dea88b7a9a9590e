/*
 * Registers both moving obstacles with their fields in the order in which the classes declare
 * them. The mesh is a shared pointer that scene data cannot hold directly, so a helper exposes it
 * as a primitive kind instead.
 */
#include "course/moving_objects_types.h"

#include "course/movement_bezier_object.h"
#include "course/movement_object.h"
#include "platform/scene/type_registry.h"

using namespace platform;

namespace {

// A mesh field as scene data names it: a primitive ("Cube", ...) or "None" for no mesh. A mesh
// that is not a primitive reads as "None".
template <class T>
void add_mesh_field(Type_builder<T>& type, std::shared_ptr<const Mesh> T::*member) {
    // The getter turns the mesh into its kind and the setter builds a mesh from a kind, so a
    // custom mesh does not survive being written out and read back. The member pointer is captured
    // by value because the lambdas outlive this call.
    type.property(
        "Object_mesh", [member](const T& t) { return Mesh::kind_of(t.*member); },
        [member](T& t, Primitive kind) { t.*member = Mesh::primitive(kind); });
}

}  // namespace

void register_moving_objects_types(Type_registry& registry) {
    using M = Movement_object;
    // The builder is kept in a variable because add_mesh_field takes it as an argument, which
    // interrupts the chain of field calls.
    auto line = registry.add<M>("Movement_object");
    line.field("Start_point", &M::Start_point)
        .field("End_point", &M::End_point)
        .field("Speed", &M::Speed);
    add_mesh_field(line, &M::Object_mesh);
    line.field("Step", &M::Step).field("Movement_end", &M::Movement_end);

    using B = Movement_bezier_object;
    auto curve = registry.add<B>("Movement_bezier_object");
    curve.field("Start_point", &B::Start_point)
        .field("Middle_Point", &B::Middle_Point)
        .field("Middle_Point_2", &B::Middle_Point_2)
        .field("End_point", &B::End_point)
        .field("Object", &B::Object)
        .field("Speed", &B::Speed)
        .field("Step", &B::Step);
    add_mesh_field(curve, &B::Object_mesh);
    curve.field("Random_position_bool", &B::Random_position_bool)
        .field("Movement_end", &B::Movement_end);
}

/*
 * Describes the two moving obstacles to the type registry. Each type keeps its builder in a local
 * variable, because add_mesh_field takes the builder by reference; the chain of plain fields stops
 * there and resumes afterwards. The mesh needs that detour since it is held as a shared pointer,
 * while scene data names a primitive.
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
    // Both lambdas capture the member pointer by value, because they are called after this
    // function has returned.
    type.property(
        "Object_mesh", [member](const T& t) { return Mesh::kind_of(t.*member); },
        [member](T& t, Primitive kind) { t.*member = Mesh::primitive(kind); },
        "shape drawn in the debug overlay (a primitive), None for nothing");
}

}  // namespace

void register_moving_objects_types(Type_registry& registry) {
    using M = Movement_object;
    auto line =
        registry.add<M>("Movement_object")
            .about(
                "A moving obstacle that runs its own object back and forth on the straight line "
                "between two markers, one step of the path parameter per physics step");
    // Speed is counted per physics step: the default 0.01 takes about 100 steps from one marker to
    // the other, so a different physics rate changes the pace.
    line.field("Start_point", &M::Start_point, "marker at path parameter 0")
        .field("End_point", &M::End_point, "marker at path parameter 1")
        .field("Speed", &M::Speed, "change of the path parameter per physics step");
    add_mesh_field(line, &M::Object_mesh);
    // These two are the running state, open to scene data as a start value: Step 0.5 with
    // Movement_end false begins halfway, heading for the start marker.
    line.field("Step", &M::Step, "the path parameter, nominally 0 to 1")
        .field("Movement_end", &M::Movement_end, "true while moving toward the end marker");

    using B = Movement_bezier_object;
    auto curve =
        registry.add<B>("Movement_bezier_object")
            .about(
                "A moving obstacle that runs another object back and forth along the cubic Bezier "
                "curve of four markers, one step of the path parameter per physics step");
    // The curve passes through the first and fourth points and is only pulled toward the inner
    // two. Equal parameter steps cover unequal distances, so the object's pace varies along the
    // path.
    curve.field("Start_point", &B::Start_point, "first control point (parameter 0)")
        .field("Middle_Point", &B::Middle_Point, "second control point")
        .field("Middle_Point_2", &B::Middle_Point_2, "third control point")
        .field("End_point", &B::End_point, "fourth control point (parameter 1)")
        .field("Object", &B::Object, "the scene object that is moved")
        .field("Speed", &B::Speed, "change of the path parameter per physics step")
        .field("Step", &B::Step, "the path parameter");
    add_mesh_field(curve, &B::Object_mesh);
    curve
        .field("Random_position_bool", &B::Random_position_bool,
               "start at a random point of the path")
        .field("Movement_end", &B::Movement_end, "true while moving toward the end marker");
}

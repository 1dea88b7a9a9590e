/*
 * Builds ready-made physics objects in a test world, each placed first and then given its
 * components. Those with a rigid body can move; the others have only a collider and stay static.
 */
#include "support/physics_builders.h"

namespace test_support {

using namespace platform;

Physics_world& physics(Test_world& w) {
    return w.engine().subsystem<Physics_world>();
}

Scene_object& static_box(Test_world& w, std::string name, Vec3 position, Vec3 size) {
    Scene_object& o = w.object(std::move(name));
    o.transform().set_position(position);
    o.add_component<Box_collider>().set_size(size);
    return o;
}

Scene_object& trigger_box(Test_world& w, std::string name, Vec3 position, Vec3 size) {
    Scene_object& o = static_box(w, std::move(name), position, size);
    // Never null here, because static_box() has just added the collider.
    o.get_component<Box_collider>()->set_trigger(true);
    return o;
}

Scene_object& ball(Test_world& w, std::string name, Vec3 position, float radius, float mass) {
    Scene_object& o = w.object(std::move(name));
    o.transform().set_position(position);
    // The body is what makes this object dynamic; without it the sphere would be a static
    // obstacle.
    o.add_component<Rigid_body>().set_mass(mass);
    o.add_component<Sphere_collider>().set_radius(radius);
    return o;
}

Scene_object& body_box(Test_world& w, std::string name, Vec3 position, Vec3 size, float mass) {
    Scene_object& o = w.object(std::move(name));
    o.transform().set_position(position);
    o.add_component<Rigid_body>().set_mass(mass);
    o.add_component<Box_collider>().set_size(size);
    return o;
}

}  // namespace test_support

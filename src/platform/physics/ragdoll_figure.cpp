#include "platform/physics/ragdoll_figure.h"

#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"

namespace platform {
namespace {

enum class Shape { box, sphere, capsule_x, capsule_y };

struct Part {
    const char* name;
    Vec3 position;  // relative to the pelvis
    Shape shape;
    Vec3 size;    // box: edges; sphere: x = radius; capsule: x = radius, y = height
    int parent;   // index of the part it hangs on, -1 for the pelvis
    Vec3 anchor;  // local, toward the parent
    Vec3 axis;    // local: twist axis (cone twist) or hinge axis
    bool hinge;
    Vec3 limits;  // cone twist: swing 1, swing 2, twist; hinge: lower, upper
};

// Gaps of 2-3 cm between neighbouring parts keep them from touching at rest.
const Part k_parts[] = {
    {"Pelvis", {0, 0, 0}, Shape::box, {0.32f, 0.2f, 0.2f}, -1, {}, {}, false, {}},
    {"Chest",
     {0, 0.33f, 0},
     Shape::box,
     {0.36f, 0.4f, 0.22f},
     0,
     {0, -0.215f, 0},
     {0, 1, 0},
     false,
     {25, 25, 20}},
    {"Head",
     {0, 0.68f, 0},
     Shape::sphere,
     {0.12f, 0, 0},
     1,
     {0, -0.135f, 0},
     {0, 1, 0},
     false,
     {35, 35, 45}},
    {"Upper_arm_left",
     {-0.36f, 0.45f, 0},
     Shape::capsule_x,
     {0.06f, 0.3f, 0},
     1,
     {0.165f, 0, 0},
     {-1, 0, 0},
     false,
     {70, 70, 30}},
    {"Lower_arm_left",
     {-0.68f, 0.45f, 0},
     Shape::capsule_x,
     {0.05f, 0.28f, 0},
     3,
     {0.155f, 0, 0},
     {0, 1, 0},
     true,
     {-5, 140, 0}},
    {"Upper_arm_right",
     {0.36f, 0.45f, 0},
     Shape::capsule_x,
     {0.06f, 0.3f, 0},
     1,
     {-0.165f, 0, 0},
     {1, 0, 0},
     false,
     {70, 70, 30}},
    {"Lower_arm_right",
     {0.68f, 0.45f, 0},
     Shape::capsule_x,
     {0.05f, 0.28f, 0},
     5,
     {-0.155f, 0, 0},
     {0, -1, 0},
     true,
     {-5, 140, 0}},
    {"Upper_leg_left",
     {-0.1f, -0.33f, 0},
     Shape::capsule_y,
     {0.08f, 0.42f, 0},
     0,
     {0, 0.22f, 0},
     {0, -1, 0},
     false,
     {50, 25, 15}},
    {"Lower_leg_left",
     {-0.1f, -0.78f, 0},
     Shape::capsule_y,
     {0.07f, 0.44f, 0},
     7,
     {0, 0.235f, 0},
     {1, 0, 0},
     true,
     {-5, 140, 0}},
    {"Upper_leg_right",
     {0.1f, -0.33f, 0},
     Shape::capsule_y,
     {0.08f, 0.42f, 0},
     0,
     {0, 0.22f, 0},
     {0, -1, 0},
     false,
     {50, 25, 15}},
    {"Lower_leg_right",
     {0.1f, -0.78f, 0},
     Shape::capsule_y,
     {0.07f, 0.44f, 0},
     9,
     {0, 0.235f, 0},
     {1, 0, 0},
     true,
     {-5, 140, 0}},
};

}  // namespace

Ragdoll_figure build_ragdoll_figure(Engine& engine, Vec3 pelvis_position, std::string name,
                                    SceneObject* parent) {
    Ragdoll_figure f;
    f.root = parent ? &engine.create_child(*parent, std::move(name))
                    : &engine.create_object(std::move(name));
    f.root->transform().set_position(pelvis_position);
    for (const Part& p : k_parts) {
        SceneObject& o = engine.create_child(*f.root, p.name);
        o.transform().set_local_position(p.position);
        auto& rb = o.add_component<Rigid_body>();
        rb.set_mass(k_figure_limb_mass);
        rb.set_continuous(true);
        rb.set_angular_drag(0.5f);
        // Limbs wedged against each other in a tangle would never come to rest.
        rb.set_self_collision(false);
        Collider* c = nullptr;
        switch (p.shape) {
            case Shape::box: {
                auto& box = o.add_component<Box_collider>();
                box.set_size(p.size);
                c = &box;
                break;
            }
            case Shape::sphere: {
                auto& sphere = o.add_component<Sphere_collider>();
                sphere.set_radius(p.size.x);
                c = &sphere;
                break;
            }
            case Shape::capsule_x:
            case Shape::capsule_y: {
                auto& capsule = o.add_component<Capsule_collider>();
                capsule.set_radius(p.size.x);
                capsule.set_height(p.size.y);
                capsule.set_direction(p.shape == Shape::capsule_x ? 0 : 1);
                c = &capsule;
                break;
            }
        }
        f.bodies.push_back(&rb);
        f.colliders.push_back(c);
        if (p.parent < 0) continue;
        Joint* joint = nullptr;
        if (p.hinge) {
            auto& h = o.add_component<Hinge_joint>();
            h.set_limits(p.limits.x, p.limits.y);
            joint = &h;
        } else {
            auto& ct = o.add_component<Cone_twist_joint>();
            ct.set_limits(p.limits.x, p.limits.y, p.limits.z);
            joint = &ct;
        }
        joint->set_connected_body(f.bodies[static_cast<size_t>(p.parent)]);
        joint->set_anchor(p.anchor);
        joint->set_axis(p.axis);
        // Frames turn about the body's forward axis when the main axis is vertical.
        joint->set_secondary_axis(p.axis.y != 0 ? Vec3{1, 0, 0} : Vec3{0, 0, 1});
        f.joints.push_back(joint);
    }
    return f;
}

}  // namespace platform

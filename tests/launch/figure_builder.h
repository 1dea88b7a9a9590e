#pragma once
// A small launchable figure for the launch tests: an inactive root carrying Player_control,
// with limbs laid out along x (a sphere body each, no gravity) and an inactive fire trail.

#include <string>
#include <vector>

#include "launch/player_control.h"
#include "platform/particles/particle_effect.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "support/test_world.h"

namespace launch_test {

struct Figure {
    Figure(test_support::Test_world& w, int limbs = 3, float mass = 0.1f) {
        root = &w.inactive_object("Figure");
        control = &root->add_component<Player_control>();
        for (int i = 0; i < limbs; ++i) {
            auto& limb = w.engine().create_child(*root, "Limb_" + std::to_string(i));
            limb.transform().set_local_position({static_cast<float>(i) * 2, 0, 0});
            auto& body = limb.add_component<platform::Rigid_body>();
            body.set_mass(mass);
            body.set_use_gravity(false);
            limb.add_component<platform::Sphere_collider>().set_radius(0.2f);
            bodies.push_back(&body);
            control->Body_ragdoll_array.emplace_back(&body);
        }
        control->Body.reset(bodies.front());
        control->Point_camera.reset(&bodies.front()->object());
        fire = &w.engine().create_child(*root, "Fire");
        fire->set_active(false);
        control->Fire_PS.reset(&fire->add_component<platform::Particle_effect>());
    }

    platform::Scene_object* root = nullptr;
    Player_control* control = nullptr;
    std::vector<platform::Rigid_body*> bodies;
    platform::Scene_object* fire = nullptr;
};

}  // namespace launch_test

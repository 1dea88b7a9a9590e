/*
 * Start makes the body kinematic and switches the collider off; Activation reverses both, then
 * clears the parent.
 */
#include "utilities/make_object_independent.h"

void Make_object_independent::on_start() {
    if (Body) Body->set_kinematic(true);
    if (Main_collider) Main_collider->set_enabled(false);
}

void Make_object_independent::Activation() {
    if (Body) Body->set_kinematic(false);
    if (Main_collider) Main_collider->set_enabled(true);
    transform().set_parent(nullptr, true);
}

/*
 * Records the behaviour's own object when it starts, for derived classes to use.
 */
#include "characters/object.h"

void Object::on_start() {
    My_transform = &object();
}

/*
 * Both methods make the same destroy request, so either binding has the same effect.
 */
#include "utilities/destroy_object.h"

void Destroy_object::Destroy_obj() {
    destroy(object());
}

void Destroy_object::Destroy_timer_obj(float) {
    destroy(object());
}

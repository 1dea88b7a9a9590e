/*
 * Waits out the lifetime in a routine, then destroys the scene object this behaviour belongs to.
 */
#include "hud/lifetime_object.h"

void Lifetime_object::on_enable() {
    start_routine(Destroy_after_lifetime());
}

platform::Routine Lifetime_object::Destroy_after_lifetime() {
    co_await platform::Wait_seconds{Time_destroy};
    destroy(object());
}

void Lifetime_object::Destroy_obj() {
    destroy(object());
}

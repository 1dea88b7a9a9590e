#include "course/course_types.h"

#include "course/ragdoll_active.h"
#include "platform/scene/type_registry.h"

void register_course_types(platform::Type_registry& registry) {
    registry.add<Ragdoll_active>("Ragdoll_active")
        .field("Anim", &Ragdoll_active::Anim)
        .field("Collider_base_array", &Ragdoll_active::Collider_base_array)
        .field("Rigidbody_base_array", &Ragdoll_active::Rigidbody_base_array)
        .field("Collider_array", &Ragdoll_active::Collider_array)
        .field("Rigidbody_array", &Ragdoll_active::Rigidbody_array)
        .field("Force_push", &Ragdoll_active::Force_push)
        .field("Start_ragdoll", &Ragdoll_active::Start_ragdoll)
        .field("Active_bool", &Ragdoll_active::Active_bool)
        .method<bool>("Active_change", &Ragdoll_active::Active_change);
}
